/*
 * A constant table of C strings indexed from 0, where an entry's position is all that identifies
 * it; moving or inserting one shifts the index of others.
 */
#pragma once
// Each prank level's instruction, written out letter for letter (odd spellings
// included), as the briefing must type it.

namespace ph::test {

// Adjacent literals with no comma between them join into one string with nothing added, so the
// first piece of entry 0 ends in a space to keep "you" and "have" apart. A comma is what ends an
// entry: losing one would merge two texts and leave the last of the 15 pointers null, while a
// sixteenth text would not compile.
inline constexpr const char* kInstructionTexts[15] = {
    "Miss Quillon is living in this house, Teach her a lesson that how she treats you in the school but first you "
    "have to open her house door.",
    "Miss Quillon is making a very tough exam for tomorrow class by sitting in Lawn, Smash her laptop and save "
    "yourself from getting failed.",
    "Miss Quillon is going to call your parents and complain about you, Find her mobile in the upper bedroom",
    "This is sunday and you hav'not scared Miss Quillon yet, Find a Mouse Trap in the Kitchen and put it under the "
    "newspaper on the table and Escape from the House through Main Door.",
    "Ruin Miss Quillon party as she ruins your day by failing you in the exam, Scare her in the bathroom, She is "
    "taking shower besides her bedroom.",
    "There is a Book Miss Quillon used to study everynight, Go to her study room and stole the book and ruin Miss "
    "Quillon Night.",
    "Cut Miss Quillon Dress, which she is going to wear on Party and Ruin her Party.",
    "Ring the Miss Quillon door bell and run as fast as you could.",
    "Ruin Miss Quillon Pizza Party by messing with her Pizza.",
    "Find The Stick from the Lawn and Break the Miss Quillon first floor Tv.",
    "Find The Needle and put it on sofa and enjoy Miss Quillon Reaction when she sit on the Needle.",
    "Ruin Miss Quillon steam bath by putting poisonous gas in her bathroom.",
    "Miss Quillon is afraid of explosives, Find a bomb and see the next instruction.",
    "It's time to Prank Miss Quillon, Find SAW and then you find out what to do with it.",
    "You need money for friend's party and Miss Quillon house is best oppertunity to steal some Money.",
};

}  // namespace ph::test
