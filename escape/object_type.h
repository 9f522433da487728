#pragma once
// The kind of an escape-mode object, carried by its InteractableObjects (scenes write
// the names). Pick-up items go into the hand, task objects take one item each; Door
// and Stone have no pick-up or task of their own.
#include <cstdint>

enum class ObjectType : int32_t {
    Door = 0,
    FlashLight = 1,
    Battery = 2,
    FirstDoor = 3,    // takes the flashlight and the batteries
    Plunger = 4,
    Toilet = 5,       // takes the plunger
    SilverKey = 6,
    SilverLock = 7,   // takes the silver key
    GoldenKey = 8,
    GoldenLock = 9,   // takes the golden key
    ScrollPaper = 10,
    SpellDoor = 11,   // takes the scroll paper
    Gear = 12,
    Boltcutter = 13,
    Axe = 14,
    ElectricBox = 15, // takes the bolt cutter
    Plank = 16,       // takes the axe
    GearBox = 17,     // takes the gear
    Card = 18,
    CodePanel = 19,   // takes the card
    SlingShot = 20,
    Stone = 21,       // loose stones are known by their layer, not by this
};
