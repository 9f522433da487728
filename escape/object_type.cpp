/*
 * Registers each ObjectType value under its own name, which is how a scene's text becomes a kind;
 * a kind added to the enum needs an entry here too.
 */
#include "escape/object_type.h"

#include "platform/core/reflection.h"

PH_ENUM(ObjectType, PH_ENUMERATOR(Door), PH_ENUMERATOR(FlashLight), PH_ENUMERATOR(Battery), PH_ENUMERATOR(FirstDoor),
        PH_ENUMERATOR(Plunger), PH_ENUMERATOR(Toilet), PH_ENUMERATOR(SilverKey), PH_ENUMERATOR(SilverLock),
        PH_ENUMERATOR(GoldenKey), PH_ENUMERATOR(GoldenLock), PH_ENUMERATOR(ScrollPaper), PH_ENUMERATOR(SpellDoor),
        PH_ENUMERATOR(Gear), PH_ENUMERATOR(Boltcutter), PH_ENUMERATOR(Axe), PH_ENUMERATOR(ElectricBox),
        PH_ENUMERATOR(Plank), PH_ENUMERATOR(GearBox), PH_ENUMERATOR(Card), PH_ENUMERATOR(CodePanel),
        PH_ENUMERATOR(SlingShot), PH_ENUMERATOR(Stone));
