#include "platform/core/GraphemeClusters.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/utext.h>

#include <memory>

namespace {

// Printable ASCII has one character per byte; it is all the keypad can type,
// so it skips ICU altogether.
bool isPlainAscii(std::string_view text)
{
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte > 0x7e)
            return false;
    }
    return true;
}

// Creating a break iterator is costly; each thread keeps its own because an
// iterator holds the text it walks.
icu::BreakIterator* characterIterator()
{
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status))
            made.reset();
        return made;
    }();
    return iterator.get();
}

// Without ICU's break data, code points are the closest honest answer.
std::vector<std::size_t> codePointBoundaries(std::string_view text)
{
    std::vector<std::size_t> result{0};
    for (std::size_t i = 1; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xc0) != 0x80)
            result.push_back(i);
    }
    if (!text.empty())
        result.push_back(text.size());
    return result;
}

} // namespace

std::vector<std::size_t> GraphemeClusters::boundaries(std::string_view text)
{
    if (text.empty())
        return {0};
    if (isPlainAscii(text)) {
        std::vector<std::size_t> result(text.size() + 1);
        for (std::size_t i = 0; i < result.size(); ++i)
            result[i] = i;
        return result;
    }
    icu::BreakIterator* iterator = characterIterator();
    if (iterator == nullptr)
        return codePointBoundaries(text);

    UErrorCode status = U_ZERO_ERROR;
    UText utext = UTEXT_INITIALIZER;
    utext_openUTF8(&utext, text.data(), static_cast<int64_t>(text.size()), &status);
    if (U_SUCCESS(status))
        iterator->setText(&utext, status);
    if (U_FAILURE(status)) {
        utext_close(&utext);
        return codePointBoundaries(text);
    }
    std::vector<std::size_t> result;
    for (int32_t at = iterator->first(); at != icu::BreakIterator::DONE; at = iterator->next())
        result.push_back(static_cast<std::size_t>(at));
    utext_close(&utext);
    return result;
}

std::size_t GraphemeClusters::count(std::string_view text)
{
    if (isPlainAscii(text))
        return text.size();
    return boundaries(text).size() - 1;
}
