// Every phrase the game speaks: a span of the speech file between two sample
// numbers, held as the decimal text that the segment player sends.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace pinorama::speech {

// Names a span of the speech file. All three fields view string literals, so a Phrase is cheap to
// copy and valid for the whole program; a default Phrase{} has empty fields and fills the unused
// entries of the index arrays below.
struct Phrase {
  // Matched against PhraseWording::phrase, and compared to skip a phrase's own entry when inner
  // spans are gathered.
  std::string_view name;
  // Parsed by SampleNumber when spans are compared, and copied as text by SegmentPlayer::Select
  // into the play command.
  std::string_view start;  // sample number, decimal text
  std::string_view end;
};

// clang-format off
inline constexpr Phrase phrase_title_1{"phrase_title_1", "50000", "95000"};
// Lies after phrase_title_3 in the file though it is said second; PhraseText orders the title
// spans by start sample, not by their names.
inline constexpr Phrase phrase_title_2{"phrase_title_2", "710000", "770000"};
inline constexpr Phrase phrase_title_3{"phrase_title_3", "570000", "590000"};
// Its span holds all three title spans, which makes it the only phrase here whose text is built
// from pieces and inner phrases.
inline constexpr Phrase phrase_help{"phrase_help", "300", "800000"};
inline constexpr Phrase phrase_invalid_option{"phrase_invalid_option", "2432000", "2456000"};
inline constexpr Phrase phrase_play_again{"phrase_play_again", "2470000", "2534000"};
inline constexpr Phrase phrase_save_prompt{"phrase_save_prompt", "2535000", "2579000"};
// Starts on the sample where phrase_save_prompt ends; with both ends checked inclusively, neither
// counts as inside the other.
inline constexpr Phrase phrase_name_prompt{"phrase_name_prompt", "2579000", "2600000"};
inline constexpr Phrase phrase_saved{"phrase_saved", "2601000", "2660000"};

// The phase, throw, side and pins spans follow one another and none lies inside another, so each
// is said by its single piece alone.
inline constexpr Phrase phrase_phase_1{"phrase_phase_1", "1792000", "1814500"};
inline constexpr Phrase phrase_phase_2{"phrase_phase_2", "1815000", "1837000"};
inline constexpr Phrase phrase_phase_3{"phrase_phase_3", "1838000", "1858000"};
inline constexpr Phrase phrase_phase_4{"phrase_phase_4", "1861000", "1880000"};
inline constexpr Phrase phrase_phase_5{"phrase_phase_5", "1883000", "1903000"};
inline constexpr Phrase phrase_phase_6{"phrase_phase_6", "1904000", "1927000"};
inline constexpr Phrase phrase_phase_7{"phrase_phase_7", "1928000", "1950000"};
inline constexpr Phrase phrase_phase_8{"phrase_phase_8", "1952000", "1974000"};
inline constexpr Phrase phrase_phase_9{"phrase_phase_9", "1975000", "1995000"};
inline constexpr Phrase phrase_phase_10{"phrase_phase_10", "1996000", "2015000"};

inline constexpr Phrase phrase_throw_1{"phrase_throw_1", "2017500", "2050000"};
inline constexpr Phrase phrase_throw_2{"phrase_throw_2", "2052500", "2082000"};
inline constexpr Phrase phrase_throw_3{"phrase_throw_3", "2084500", "2115000"};
inline constexpr Phrase phrase_throw_4{"phrase_throw_4", "2117500", "2141000"};
inline constexpr Phrase phrase_throw_5{"phrase_throw_5", "2143500", "2166000"};
inline constexpr Phrase phrase_throw_6{"phrase_throw_6", "2168500", "2194000"};
inline constexpr Phrase phrase_throw_7{"phrase_throw_7", "2196500", "2224000"};
inline constexpr Phrase phrase_throw_8{"phrase_throw_8", "2227500", "2257000"};
inline constexpr Phrase phrase_throw_9{"phrase_throw_9", "2259500", "2284000"};
inline constexpr Phrase phrase_throw_10{"phrase_throw_10", "2289500", "2332000"};

inline constexpr Phrase phrase_throw_left{"phrase_throw_left", "801000", "827000"};
inline constexpr Phrase phrase_throw_middle{"phrase_throw_middle", "832000", "888000"};
inline constexpr Phrase phrase_throw_right{"phrase_throw_right", "889000", "918000"};

inline constexpr Phrase phrase_pins_1{"phrase_pins_1", "919000", "989000"};
inline constexpr Phrase phrase_pins_2{"phrase_pins_2", "990000", "1059500"};
inline constexpr Phrase phrase_pins_3{"phrase_pins_3", "1060000", "1130000"};
inline constexpr Phrase phrase_pins_4{"phrase_pins_4", "1131000", "1204000"};
inline constexpr Phrase phrase_pins_5{"phrase_pins_5", "1205000", "1273000"};
inline constexpr Phrase phrase_pins_6{"phrase_pins_6", "1274000", "1343000"};
inline constexpr Phrase phrase_pins_7{"phrase_pins_7", "1344000", "1459000"};
inline constexpr Phrase phrase_pins_8{"phrase_pins_8", "1460000", "1540000"};
inline constexpr Phrase phrase_pins_9{"phrase_pins_9", "1541000", "1650000"};
inline constexpr Phrase phrase_pins_10{"phrase_pins_10", "1651000", "1790000"};

// phrase_digit_0 lies apart from the other digits, between phrase_invalid_option and
// phrase_play_again, so kDigitPhrases, not file position, links a digit to its span.
inline constexpr Phrase phrase_digit_0{"phrase_digit_0", "2457500", "2469000"};
inline constexpr Phrase phrase_digit_1{"phrase_digit_1", "2335000", "2342000"};
inline constexpr Phrase phrase_digit_2{"phrase_digit_2", "2343000", "2353000"};
inline constexpr Phrase phrase_digit_3{"phrase_digit_3", "2355000", "2365000"};
inline constexpr Phrase phrase_digit_4{"phrase_digit_4", "2366000", "2378000"};
inline constexpr Phrase phrase_digit_5{"phrase_digit_5", "2379000", "2388500"};
inline constexpr Phrase phrase_digit_6{"phrase_digit_6", "2389000", "2400000"};
inline constexpr Phrase phrase_digit_7{"phrase_digit_7", "2400500", "2411000"};
inline constexpr Phrase phrase_digit_8{"phrase_digit_8", "2412000", "2421000"};
// Starts on the sample where phrase_digit_8 ends; the shared boundary does not make either inner
// to the other.
inline constexpr Phrase phrase_digit_9{"phrase_digit_9", "2421000", "2431000"};

// Teens, tens and hundreds run on together from here; ScorePhrases picks them through the index
// arrays below.
inline constexpr Phrase phrase_teen_10{"phrase_teen_10", "2696500", "2706000"};
inline constexpr Phrase phrase_teen_11{"phrase_teen_11", "2708500", "2717000"};
inline constexpr Phrase phrase_teen_12{"phrase_teen_12", "2720000", "2730000"};
inline constexpr Phrase phrase_teen_13{"phrase_teen_13", "2733000", "2743000"};
inline constexpr Phrase phrase_teen_14{"phrase_teen_14", "2744000", "2756000"};
inline constexpr Phrase phrase_teen_15{"phrase_teen_15", "2757700", "2767000"};
inline constexpr Phrase phrase_teen_16{"phrase_teen_16", "2768500", "2784000"};
inline constexpr Phrase phrase_teen_17{"phrase_teen_17", "2785500", "2800000"};
inline constexpr Phrase phrase_teen_18{"phrase_teen_18", "2800800", "2813000"};
inline constexpr Phrase phrase_teen_19{"phrase_teen_19", "2813500", "2826000"};
inline constexpr Phrase phrase_tens_20{"phrase_tens_20", "2827500", "2837000"};
inline constexpr Phrase phrase_tens_30{"phrase_tens_30", "2837500", "2846000"};
inline constexpr Phrase phrase_tens_40{"phrase_tens_40", "2847200", "2858000"};
inline constexpr Phrase phrase_tens_50{"phrase_tens_50", "2859000", "2872500"};
inline constexpr Phrase phrase_tens_60{"phrase_tens_60", "2873600", "2886000"};
inline constexpr Phrase phrase_tens_70{"phrase_tens_70", "2887300", "2899000"};
inline constexpr Phrase phrase_tens_80{"phrase_tens_80", "2900900", "2912500"};
inline constexpr Phrase phrase_tens_90{"phrase_tens_90", "2914600", "2927500"};
// phrase_hundred ("cem") ends exactly where phrase_hundreds_2 begins, and the containment test
// keeps the two apart.
inline constexpr Phrase phrase_hundred{"phrase_hundred", "2927900", "2936300"};
// phrase_hundreds_1 ("cento") lies after phrase_hundreds_9, so the hundreds are not in file order
// either.
inline constexpr Phrase phrase_hundreds_1{"phrase_hundreds_1", "3081000", "3091500"};
inline constexpr Phrase phrase_hundreds_2{"phrase_hundreds_2", "2936300", "2950000"};
inline constexpr Phrase phrase_hundreds_3{"phrase_hundreds_3", "2951900", "2967000"};
inline constexpr Phrase phrase_hundreds_4{"phrase_hundreds_4", "2967900", "2985000"};
inline constexpr Phrase phrase_hundreds_5{"phrase_hundreds_5", "2986400", "2999300"};
inline constexpr Phrase phrase_hundreds_6{"phrase_hundreds_6", "3001000", "3018000"};
inline constexpr Phrase phrase_hundreds_7{"phrase_hundreds_7", "3018800", "3038000"};
inline constexpr Phrase phrase_hundreds_8{"phrase_hundreds_8", "3039300", "3056000"};
inline constexpr Phrase phrase_hundreds_9{"phrase_hundreds_9", "3057500", "3075000"};
// Said by ScorePhrases between hundreds, tens and units.
inline constexpr Phrase phrase_and{"phrase_and", "3092900", "3097100"};
// Ends every list that ScorePhrases builds.
inline constexpr Phrase phrase_points{"phrase_points", "3099000", "3112000"};
// Ours: the word for a thousand, for a perfect game of 1000.
inline constexpr Phrase phrase_thousand{"phrase_thousand", "3113000", "3130000"};
// Ours: a failure that ends the program, said before its error box waits.
// Why the results were not saved, one sentence for each kind of failure;
// and any other failure.
inline constexpr Phrase phrase_not_saved_protected{"phrase_not_saved_protected", "3131000", "3211000"};
// Each not-saved span starts after the previous one ends, following phrase_thousand in the file,
// and none contains another.
inline constexpr Phrase phrase_not_saved_disk_full{"phrase_not_saved_disk_full", "3212000", "3284000"};
inline constexpr Phrase phrase_not_saved_not_a_file{"phrase_not_saved_not_a_file", "3285000", "3411000"};
inline constexpr Phrase phrase_not_saved_error{"phrase_not_saved_error", "3412000", "3478000"};
// Has its own sentence in the wording table, apart from the not-saved ones.
inline constexpr Phrase phrase_failure{"phrase_failure", "3479000", "3537000"};
// clang-format on

inline constexpr std::array<Phrase, 10> kDigitPhrases{
    phrase_digit_0, phrase_digit_1, phrase_digit_2, phrase_digit_3, phrase_digit_4,
    phrase_digit_5, phrase_digit_6, phrase_digit_7, phrase_digit_8, phrase_digit_9};
// Index u holds 10 + u, read by ScorePhrases when the tens digit is 1.
inline constexpr std::array<Phrase, 10> kTeenPhrases{
    phrase_teen_10, phrase_teen_11, phrase_teen_12, phrase_teen_13, phrase_teen_14,
    phrase_teen_15, phrase_teen_16, phrase_teen_17, phrase_teen_18, phrase_teen_19};
// Index t for the tens digit t (2..9); entries 0 and 1 are unused.
inline constexpr std::array<Phrase, 10> kTensPhrases{
    Phrase{}, Phrase{}, phrase_tens_20, phrase_tens_30, phrase_tens_40,
    phrase_tens_50, phrase_tens_60, phrase_tens_70, phrase_tens_80, phrase_tens_90};
// Index h for the hundreds digit h (1..9); entry 0 is unused.
inline constexpr std::array<Phrase, 10> kHundredsPhrases{
    Phrase{}, phrase_hundreds_1, phrase_hundreds_2, phrase_hundreds_3, phrase_hundreds_4,
    phrase_hundreds_5, phrase_hundreds_6, phrase_hundreds_7, phrase_hundreds_8,
    phrase_hundreds_9};
// Entry i holds phase i + 1, so a phase number is lowered by one to index it.
inline constexpr std::array<Phrase, 10> kPhasePhrases{
    phrase_phase_1, phrase_phase_2, phrase_phase_3, phrase_phase_4, phrase_phase_5,
    phrase_phase_6, phrase_phase_7, phrase_phase_8, phrase_phase_9, phrase_phase_10};
// Entry i holds throw i + 1, as for the phases.
inline constexpr std::array<Phrase, 10> kThrowPhrases{
    phrase_throw_1, phrase_throw_2, phrase_throw_3, phrase_throw_4, phrase_throw_5,
    phrase_throw_6, phrase_throw_7, phrase_throw_8, phrase_throw_9, phrase_throw_10};
// Index n for n pins (1..10); entry 0 is unused (no pins is a digit).
inline constexpr std::array<Phrase, 11> kPinsPhrases{
    Phrase{}, phrase_pins_1, phrase_pins_2, phrase_pins_3, phrase_pins_4, phrase_pins_5,
    phrase_pins_6, phrase_pins_7, phrase_pins_8, phrase_pins_9, phrase_pins_10};

// Every distinct span, in no particular order: the 82 of the game and ours.
inline constexpr std::array<Phrase, 88> kAllPhrases{
    phrase_title_1, phrase_title_2, phrase_title_3, phrase_help, phrase_invalid_option,
    phrase_play_again, phrase_save_prompt, phrase_name_prompt, phrase_saved,
    phrase_phase_1, phrase_phase_2, phrase_phase_3, phrase_phase_4, phrase_phase_5,
    phrase_phase_6, phrase_phase_7, phrase_phase_8, phrase_phase_9, phrase_phase_10,
    phrase_throw_1, phrase_throw_2, phrase_throw_3, phrase_throw_4, phrase_throw_5,
    phrase_throw_6, phrase_throw_7, phrase_throw_8, phrase_throw_9, phrase_throw_10,
    phrase_throw_left, phrase_throw_middle, phrase_throw_right,
    phrase_pins_1, phrase_pins_2, phrase_pins_3, phrase_pins_4, phrase_pins_5,
    phrase_pins_6, phrase_pins_7, phrase_pins_8, phrase_pins_9, phrase_pins_10,
    phrase_digit_0, phrase_digit_1, phrase_digit_2, phrase_digit_3, phrase_digit_4,
    phrase_digit_5, phrase_digit_6, phrase_digit_7, phrase_digit_8, phrase_digit_9,
    phrase_teen_10, phrase_teen_11, phrase_teen_12, phrase_teen_13, phrase_teen_14,
    phrase_teen_15, phrase_teen_16, phrase_teen_17, phrase_teen_18, phrase_teen_19,
    phrase_tens_20, phrase_tens_30, phrase_tens_40, phrase_tens_50, phrase_tens_60,
    phrase_tens_70, phrase_tens_80, phrase_tens_90,
    phrase_hundred, phrase_hundreds_1, phrase_hundreds_2, phrase_hundreds_3,
    phrase_hundreds_4, phrase_hundreds_5, phrase_hundreds_6, phrase_hundreds_7,
    phrase_hundreds_8, phrase_hundreds_9, phrase_and, phrase_points, phrase_thousand,
    phrase_not_saved_protected, phrase_not_saved_disk_full, phrase_not_saved_not_a_file,
    phrase_not_saved_error, phrase_failure};

}  // namespace pinorama::speech
