/*
 * Wraps a COM regular-expression object: regex_search builds a fresh engine, writes its options
 * and pattern, runs Execute on the subject and keeps the match collection, and the other reads
 * query that collection or the engine. The subject is kept as a Variant so that Replace and the
 * position reads work on exactly the text that was searched. Positions come from the engine in
 * UTF-16 units and are turned into byte offsets in the code page 936 subject. regex_init must run
 * before the COM calls, and regex_release drops every COM reference before ending the
 * initialisation.
 */
#include "support/regex_object.h"

#include <utility>

#include "support/encoding.h"

namespace {

const char kEngineProgId[] = "VBScript.RegExp";
const char kQuotePlaceholder[] = "#引号";

// The byte offset in `subject` of the character that stands `units` UTF-16 units in. Every
// code page 936 character is one unit, so the units before it, converted back, are exactly the
// bytes before it.
int utf16_units_to_bytes(const Text& subject, int units) {
    if (units <= 0) return 0;
    ByteArray wide = ansi_to_utf16(subject, true);
    // Two bytes per unit; e.g. subject "a中b" with 2 units keeps the wide form of "a中", which
    // converts back to 3 bytes, so the match starts at byte 3. Units reaching past the end leave
    // the whole subject, giving its full length.
    const std::size_t length = static_cast<std::size_t>(units) * 2;
    if (length < wide.size()) wide.resize(length);
    return text_length(utf16_to_ansi(wide));
}

}  // namespace

RegexObject::RegexObject() { variant_assign(subject, 0); }

RegexObject::~RegexObject() { regex_destroy(); }

RegexObject::RegexObject(RegexObject&& other) noexcept
    : regexp(std::move(other.regexp)),
      matches(std::move(other.matches)),
      subject(std::move(other.subject)),
      com_initialised(other.com_initialised) {
    // The moved-from object gives up its claim, so its destructor does not end a COM
    // initialisation a second time.
    other.com_initialised = false;
}

RegexObject& RegexObject::operator=(RegexObject&& other) noexcept {
    if (this != &other) {
        // This object's own references and initialisation are released before it takes the
        // other's.
        regex_destroy();
        regexp = std::move(other.regexp);
        matches = std::move(other.matches);
        subject = std::move(other.subject);
        com_initialised = other.com_initialised;
        other.com_initialised = false;
    }
    return *this;
}

void RegexObject::regex_init() {
    // Guarded so that a repeated call adds no initialisation that regex_release would not balance.
    if (com_initialised) return;
    com_initialize();
    com_initialised = true;
}

void RegexObject::regex_destroy() { regex_release(); }

void RegexObject::regex_release() {
    // The references go before the initialisation that they live under ends.
    com_clear(regexp);
    com_clear(matches);
    variant_clear(subject);
    if (com_initialised) {
        com_uninitialize();
        com_initialised = false;
    }
}

RegexObject RegexObject::regex_copy() {
    RegexObject copy;
    // The copy takes its own initialisation, so destroying either object ends only the one it
    // began.
    copy.regex_init();
    copy.regexp = com_copy(regexp);
    copy.matches = com_copy(matches);
    variant_copy(copy.subject, subject);
    return copy;
}

bool RegexObject::regex_search(const Text& pattern, const Text& subject_text,
                               Optional<bool> case_sensitive, Optional<bool> multiline,
                               Optional<bool> global, Optional<bool> quote_placeholder) {
    // An absent case_sensitive means false, so IgnoreCase is written as true.
    const bool ignore_case = !case_sensitive.value_or(false);
    const bool multi_line = multiline.value_or(true);
    const bool all_matches = global.value_or(true);
    const bool placeholder = quote_placeholder.value_or(false);

    // Both are cleared first so that no engine or match from an earlier search survives this one.
    com_clear(regexp);
    com_clear(matches);
    com_create(regexp, kEngineProgId);
    com_write_property(regexp, "IgnoreCase", ignore_case);
    com_write_property(regexp, "Multiline", multi_line);
    com_write_property(regexp, "Global", all_matches);
    com_write_property(regexp, "Pattern",
                       placeholder ? text_replace(pattern, kQuotePlaceholder, "\"") : pattern);
    // Kept for regex_replace and the position reads, which must see the text that was searched.
    variant_assign(subject, subject_text);
    matches = com_call_object_method(regexp, "Execute", {subject});
    return !com_is_empty(matches);
}

void RegexObject::regex_noop() {}

Text RegexObject::regex_get_pattern() {
    if (com_is_empty(regexp)) return Text();
    return com_read_text_property(regexp, "Pattern");
}

Text RegexObject::regex_replace(const Text& replacement) {
    if (com_is_empty(regexp)) return Text();
    Variant with;
    variant_assign(with, replacement);
    return com_call_text_method(regexp, "Replace", {subject, with});
}

int RegexObject::regex_get_match_count() {
    return static_cast<int>(com_read_number_property(matches, "Count"));
}

ComObject RegexObject::match_at(int index) {
    if (index < 1) return ComObject();
    // Index 1 asks the engine for Item(0); an index below 1 gives an empty object and so an empty
    // text.
    return com_call_object_method(matches, "Item", {index - 1});
}

int RegexObject::byte_offset_of_match(const ComObject& match) {
    // FirstIndex counts UTF-16 units from the start of the subject.
    const int units = static_cast<int>(com_read_number_property(match, "FirstIndex"));
    return utf16_units_to_bytes(variant_get_text(subject), units);
}

Text RegexObject::regex_get_match_text(int index, int* position_out) {
    const ComObject match = match_at(index);
    if (position_out) *position_out = com_is_empty(match) ? -1 : byte_offset_of_match(match);
    return com_read_text_property(match, "Value");
}

Text RegexObject::regex_get_submatch_text(int match_index, int submatch_index, int* position_out) {
    const ComObject match = match_at(match_index);
    Variant value;
    // An index below 1 leaves `value` Empty, so the text is "" and the position -1.
    if (submatch_index >= 1) {
        const ComObject groups = com_read_object_property(match, "SubMatches");
        value = com_call_method(groups, "Item", {submatch_index - 1});
    }
    const Text text = variant_get_text(value);
    if (position_out) {
        // A group that took no part reads as Empty; one that matched nothing as "".
        *position_out = -1;
        if (!variant_is_empty(value)) {
            // The sub-match's text is the subject's own, so it is sought exactly, from the
            // first byte of its match on; an empty one is placed at its match's start.
            const int start = byte_offset_of_match(match);
            // text_find takes and returns 1-based bytes, hence the +1 and -1; e.g. a match at byte
            // 3 whose sub-match "b" is found at 5 reports 4. An empty sub-match gives start + 1,
            // reporting the match's own start.
            const int found = text.empty() ? start + 1
                                           : text_find(variant_get_text(subject), text, start + 1);
            if (found > 0) *position_out = found - 1;
        }
    }
    return text;
}

int RegexObject::regex_get_submatch_count() {
    // Only match 1 is asked, so the count reads from the first match alone.
    const ComObject groups = com_read_object_property(match_at(1), "SubMatches");
    return static_cast<int>(com_read_number_property(groups, "Count"));
}
