/*
 * Tests for RegexObject, which searches a subject with a pattern and keeps the results, read back
 * by one-based match and sub-match numbers with byte positions, the pattern text and replacements.
 * Each object needs regex_init before a search. A new search replaces everything the previous one
 * left. regex_copy yields an object that outlives the source's regex_destroy. The last test
 * expects every object to hold and release its own COM initialisation on its thread.
 */
#include <gtest/gtest.h>
#include <objbase.h>

#include <thread>

#include "support/regex_object.h"

namespace {

// A searched object, destroyed when the test ends.
struct Searched {
    RegexObject regex;
    bool found;
    // Options left empty take the defaults the table below pins down: case ignored, multi-line,
    // global, and the placeholder kept literal.
    Searched(const Text& pattern, const Text& subject, Optional<bool> case_sensitive = {},
             Optional<bool> multiline = {}, Optional<bool> global = {},
             Optional<bool> quote_placeholder = {}) {
        regex.regex_init();
        found = regex.regex_search(pattern, subject, case_sensitive, multiline, global,
                                   quote_placeholder);
    }
};

struct SearchCase {
    const char* what;
    Text pattern;
    Text subject;
    Optional<bool> case_sensitive, multiline, global, quote_placeholder;
    bool returns;
    int count;
    Text first;        // text of match 1
    int submatches;    // sub-matches of match 1
};

TEST(RegexObject, SearchOptionsAndOutcomes) {
    // A search that finds nothing still returns true with zero matches; only a pattern the engine
    // rejects returns false. Reading match 1 when there is none gives an empty text.
    const SearchCase cases[] = {
        {"nothing found is still a collection", "xyz", "abc", {}, {}, {}, {}, true, 0, "", 0},
        {"a pattern the engine rejects", "(ab", "abc", {}, {}, {}, {}, false, 0, "", 0},
        {"case ignored by default", "abc", "xABCx", {}, {}, {}, {}, true, 1, "ABC", 0},
        {"case_sensitive true keeps case", "abc", "xABCx", true, {}, {}, {}, true, 0, "", 0},
        {"case_sensitive false", "abc", "xABCx", false, {}, {}, {}, true, 1, "ABC", 0},
        {"multi-line by default", "^b", "a\nb", {}, {}, {}, {}, true, 1, "b", 0},
        {"multiline false", "^b", "a\nb", {}, false, {}, {}, true, 0, "", 0},
        {"global by default", "a(.)", "a1a2a3", {}, {}, {}, {}, true, 3, "a1", 1},
        {"global false", "a(.)", "a1a2a3", {}, {}, false, {}, true, 1, "a1", 1},
        {"placeholder stands for a quote", "charset=#引号(\\w+)#引号", "charset=\"gbk\"", {}, {},
         {}, true, true, 1, "charset=\"gbk\"", 1},
        {"placeholder as it is without the option", "=#引号", "a=#引号 b=\"", {}, {}, {}, {},
         true, 1, "=#引号", 0},
        {"placeholder option false", "=#引号", "b=\"", {}, {}, {}, false, true, 0, "", 0},
        {"Chinese ranges", "[\\u4e00-\\u9fa5]+", "ab垃圾文件cd", {}, {}, {}, {}, true, 1,
         "垃圾文件", 0},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row uses a fresh object, so no results carry over between cases.
        Searched s(c.pattern, c.subject, c.case_sensitive, c.multiline, c.global,
                   c.quote_placeholder);
        EXPECT_EQ(s.found, c.returns);
        // With global false only the first of the three matches is kept; its one group gives one
        // sub-match.
        EXPECT_EQ(s.regex.regex_get_match_count(), c.count);
        EXPECT_EQ(s.regex.regex_get_match_text(1), c.first);
        EXPECT_EQ(s.regex.regex_get_submatch_count(), c.submatches);
    }
}

TEST(RegexObject, PatternAsTheSearchWroteIt) {
    RegexObject regex;
    regex.regex_init();
    // Before any search the pattern is empty and a replacement yields an empty text.
    EXPECT_EQ(regex.regex_get_pattern(), "");
    EXPECT_EQ(regex.regex_replace("x"), "");
    regex.regex_search("a#引号b", "", {}, {}, {}, true);
    // The stored pattern is the one actually searched, with the placeholder already turned into a
    // double quote; an empty subject still records it.
    EXPECT_EQ(regex.regex_get_pattern(), "a\"b");
    regex.regex_search("a#引号b", "");
    // Without the option the placeholder is stored as written.
    EXPECT_EQ(regex.regex_get_pattern(), "a#引号b");
    regex.regex_destroy();
}

TEST(RegexObject, MatchesAndSubMatchesAreNumberedFromOne) {
    Searched s("([\\u4e00-\\u9fa5]+)(\\d+)", "垃圾12 和 缓存345");
    ASSERT_EQ(s.regex.regex_get_match_count(), 2);
    struct Read {
        int match, submatch;  // submatch 0: the match's own text
        Text text;
        int position;         // bytes, from 0
    };
    // Positions count each Chinese character as two bytes: 垃圾 covers 0 to 3, so 12 starts at 4; 和
    // and its two spaces run to 9, so 缓存 starts at 10 and 345 at 14. The last five reads are out
    // of range and give an empty text with position -1.
    const Read reads[] = {
        {1, 0, "垃圾12", 0},  {2, 0, "缓存345", 10}, {1, 1, "垃圾", 0},   {1, 2, "12", 4},
        {2, 1, "缓存", 10},   {2, 2, "345", 14},     {0, 0, "", -1},      {3, 0, "", -1},
        {2, 3, "", -1},       {2, 0 - 1, "", -1},    {0, 1, "", -1},
    };
    for (const Read& r : reads) {
        SCOPED_TRACE(testing::Message() << r.match << "." << r.submatch);
        // 99 shows that every read writes the position, out-of-range reads included.
        int position = 99;
        const Text text = r.submatch == 0 ? s.regex.regex_get_match_text(r.match, &position)
                                          : s.regex.regex_get_submatch_text(r.match, r.submatch, &position);
        EXPECT_EQ(text, r.text);
        EXPECT_EQ(position, r.position);
    }
    // $2 is the second group, so each whole match becomes its digits in brackets.
    EXPECT_EQ(s.regex.regex_replace("[$2]"), "[12] 和 [345]");
    // With no argument each match is removed.
    EXPECT_EQ(s.regex.regex_replace(), " 和 ");
}

TEST(RegexObject, SubMatchPositionsAndGroupsThatTookNoPart) {
    // The second group takes no part; the sub-match of the second match is found from its
    // match on, not at its first occurrence in the subject.
    Searched s("(x)(y)?|(b)", "中b x b");
    // In "中b x b" the character 中 takes two bytes, so the first b is at 2, x at 4 and the last b
    // at 6.
    int position = 99;
    EXPECT_EQ(s.regex.regex_get_submatch_text(1, 3, &position), "b");
    EXPECT_EQ(position, 2);
    EXPECT_EQ(s.regex.regex_get_submatch_text(2, 1, &position), "x");
    EXPECT_EQ(position, 4);
    // The optional (y) took no part in match 2, which gives an empty text and -1.
    EXPECT_EQ(s.regex.regex_get_submatch_text(2, 2, &position), "");
    EXPECT_EQ(position, -1);
    // Group 3 of match 3 is found at 6, inside its own match, although the same b occurs earlier
    // at 2.
    EXPECT_EQ(s.regex.regex_get_submatch_text(3, 3, &position), "b");
    EXPECT_EQ(position, 6);
    // The count is the number of groups in the pattern, three, even where a group took no part.
    EXPECT_EQ(s.regex.regex_get_submatch_count(), 3);
}

TEST(RegexObject, ASecondSearchReplacesTheFirst) {
    Searched s("(a)(b)", "ab ab ab");
    ASSERT_EQ(s.regex.regex_get_match_count(), 3);
    EXPECT_TRUE(s.regex.regex_search("c", "xcx"));
    // The three earlier matches, their groups and the old pattern are gone.
    EXPECT_EQ(s.regex.regex_get_match_count(), 1);
    EXPECT_EQ(s.regex.regex_get_match_text(1), "c");
    EXPECT_EQ(s.regex.regex_get_match_text(2), "");
    EXPECT_EQ(s.regex.regex_get_submatch_count(), 0);
    EXPECT_EQ(s.regex.regex_get_pattern(), "c");
    EXPECT_EQ(s.regex.regex_replace("-"), "x-x");
    // A rejected pattern leaves nothing of the search before.
    EXPECT_FALSE(s.regex.regex_search("[", "xcx"));
    // A rejected pattern clears the results too, so the search before leaves nothing readable.
    EXPECT_EQ(s.regex.regex_get_match_count(), 0);
    EXPECT_EQ(s.regex.regex_get_match_text(1), "");
}

TEST(RegexObject, CopiesOutliveTheirSourceEitherWay) {
    // Both orders are tried: the source destroyed first, then the copy first.
    for (bool destroy_source_first : {true, false}) {
        SCOPED_TRACE(destroy_source_first);
        auto source = std::make_unique<RegexObject>();
        source->regex_init();
        source->regex_search("(\\d)", "a1b2");
        auto copy = std::make_unique<RegexObject>(source->regex_copy());
        RegexObject& survivor = destroy_source_first ? *copy : *source;
        (destroy_source_first ? source : copy)->regex_destroy();
        EXPECT_EQ(survivor.regex_get_match_count(), 2);
        EXPECT_EQ(survivor.regex_get_submatch_text(2, 1), "2");
        EXPECT_EQ(survivor.regex_get_pattern(), "(\\d)");
        EXPECT_EQ(survivor.regex_replace("#"), "a#b#");
        // The copy's subject is its own: a new search on the survivor leaves nothing shared.
        survivor.regex_search("b", "abc");
        EXPECT_EQ(survivor.regex_get_match_text(1), "b");
    }
}

// After its objects are gone the thread has no COM initialisation left: a new one is the first.
TEST(RegexObject, ComInitialisationIsBalancedPerObject) {
    HRESULT while_copy_lives = E_FAIL, after = E_FAIL;
    // A new thread starts with no COM initialisation. CoInitialize there returns S_OK only when
    // nothing on that thread still holds one, and S_FALSE otherwise.
    std::thread([&] {
        {
            RegexObject a;
            a.regex_init();
            a.regex_search("a", "a");
            RegexObject b = a.regex_copy();
            RegexObject c = b.regex_copy();
            a.regex_destroy();
            c.regex_destroy();
            // The copy still holds its own initialisation.
            while_copy_lives = CoInitialize(nullptr);
            // Each probing CoInitialize is paired with CoUninitialize, so the test itself leaves
            // nothing behind.
            CoUninitialize();
            b.regex_noop();
        }  // b ends here without regex_destroy
        // S_OK here means that b's destructor released its initialisation without regex_destroy.
        after = CoInitialize(nullptr);
        CoUninitialize();
    }).join();
    EXPECT_EQ(while_copy_lives, S_FALSE);
    EXPECT_EQ(after, S_OK);
}

}  // namespace
