/*
 * Searches and converts the text of PDF objects in two ways. The find functions run plain string
 * searches over raw text and know nothing of strings or comments, so a match inside either counts;
 * TokenWalker reads the text token by token, and findReferences builds on it. No state is shared
 * between calls: the scanning helpers take a position from the caller and hand back the new one,
 * and a failed search yields notFound, which as the largest value also loses every "which comes
 * first" comparison. Malformed numbers and unreadable files end in an Exception.
 */
#include "TokenUtils.h"

#include "Exception.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <locale>
#include <sstream>
#include <vector>

namespace merge_lib {

// strchr also matches the terminator of its list, so without the explicit test a NUL byte would
// count as whitespace.
bool isWhitespace(char c)
{
    return c != '\0' && std::strchr(whitespaces, c) != nullptr;
}

bool isWhitespaceOrDelimiter(char c)
{
    return c != '\0' && std::strchr(whitespacesAndDelimiters, c) != nullptr;
}

std::size_t findToken(const std::string &content, const std::string &token, std::size_t from)
{
    // A rejected match resumes one character further on. Looking for /Page in "/Pages /Page", the
    // match at 0 is followed by 's' and dropped, and the one at 7 ends the text and is returned.
    for (std::size_t pos = content.find(token, from); pos != notFound; pos = content.find(token, pos + 1)) {
        const std::size_t after = pos + token.size();
        if (after >= content.size() || isWhitespaceOrDelimiter(content[after]))
            return pos;
    }
    return notFound;
}

// Decides by what follows the name. In "/Type /Page /Parent 3 0 R >>", /Type is followed by two
// names in a row, so the first is its value and /Type is a key. /Page is followed by one name and
// then a plain value, which belongs to /Parent, so /Page is itself a value.
bool isKeyAt(const std::string &content, std::size_t pos)
{
    bool skippedName = false;
    std::size_t p = pos;
    for (;;) {
        const std::size_t w = content.find_first_not_of(whitespaces, p);
        const std::size_t d = content.find_first_of(delimiters, p);
        // With no more text or no more delimiters there is nothing to tell a value by, so the name
        // counts as a key.
        if (w == notFound || d == notFound)
            return true;
        // A plain value or an opening bracket comes next. It belongs to the nearest name before
        // it: the one asked about, unless another name was stepped over.
        if (w < d || std::strchr(openingBrackets, content[d]))
            return !skippedName;
        // A name or a closer follows: one name may be the value of this one.
        if (skippedName)
            return true;
        skippedName = true;
        p = content.find_first_of(whitespacesAndDelimiters, d + 1);
    }
}

std::size_t findKey(const std::string &content, const std::string &name, std::size_t from)
{
    for (std::size_t pos = content.find(name, from); pos != notFound; pos = content.find(name, pos + 1)) {
        const std::size_t after = pos + name.size();
        // A name that ends the text is accepted without asking isKeyAt, as nothing follows to
        // judge it by.
        if (after >= content.size())
            return pos;
        if (isWhitespaceOrDelimiter(content[after]) && isKeyAt(content, after))
            return pos;
    }
    return notFound;
}

std::size_t findEndOfValue(const std::string &content, std::size_t from)
{
    // Each level of nesting waits for its own closer; the bottom level ends
    // at whatever ends a value in a dictionary.
    std::vector<const char *> closers{valueClosers};
    const char *current = valueClosers;
    bool firstName = true;
    std::size_t pos = from;
    while (!closers.empty()) {
        current = closers.back();
        const bool bottom = closers.size() == 1;
        const std::size_t w = content.find_first_not_of(whitespaces, pos);
        const std::size_t c = content.find_first_of(current, pos);
        const std::size_t s = content.find('[', pos);
        const std::size_t a = content.find('<', pos);
        // Nothing is left to open or close, so the remaining levels are dropped one per round
        // without moving pos.
        if (c == notFound && s == notFound && a == notFound) {
            // Popping the bottom level ends the loop, and current then still holds valueClosers
            // for the final search.
            closers.pop_back();
        } else if (c <= s && c <= a) {
            // The nearest mark closes the current level. In " [ 0 0 ] /Next" the bracket pushes a
            // level waiting for "]"; its closer is stepped over, and back at the bottom the slash
            // of /Next ends the value.
            closers.pop_back();
            if (w == c && bottom) {
                pos = c;
                // A value that is itself a name: its slash is stepped over once.
                if (content[c] == '/' && firstName)
                    pos = c + 1;
                firstName = false;
            } else {
                firstName = false;
                // A nested closer is consumed, while the bottom one stays in place because it is
                // the end to be returned.
                pos = bottom ? c : c + 1;
            }
        } else if (s < a) {
            firstName = false;
            closers.push_back("]");
            pos = s + 1;
        } else {
            firstName = false;
            // Angle brackets are counted singly: "<<" opens two levels and ">>" closes both, so
            // hex strings need no case of their own.
            closers.push_back(">");
            pos = a + 1;
        }
    }
    const std::size_t end = content.find_first_of(current, pos);
    return end == notFound ? pos : end;
}

namespace {

// The text from the first non-whitespace at or after pos up to the first of
// enders (or the end); pos moves to its end.
bool nextToken(std::string &out, const std::string &content, std::size_t &pos, const char *enders,
               std::size_t *start)
{
    if (start)
        *start = notFound;
    out.clear();
    if (pos >= content.size())
        return false;
    // If only whitespace is left, pos stays where it was and out is empty.
    const std::size_t first = content.find_first_not_of(whitespaces, pos);
    if (first == notFound)
        return false;
    std::size_t end = content.find_first_of(enders, first);
    if (end == notFound)
        end = content.size();
    if (start)
        *start = first;
    // When the first character is itself an ender, the token is empty and pos rests on that
    // character. A caller reading delimited tokens must step over it, or the next call stops there
    // again.
    pos = end;
    out = content.substr(first, end - first);
    trim(out);
    return !out.empty();
}

} // namespace

bool getNextWord(std::string &out, const std::string &content, std::size_t &pos, std::size_t *wordStart)
{
    return nextToken(out, content, pos, whitespaces, wordStart);
}

std::string getNextDelimitedToken(std::string &out, const std::string &content, std::size_t &pos)
{
    nextToken(out, content, pos, whitespacesAndDelimiters, nullptr);
    return out;
}

void trim(std::string &str)
{
    const std::size_t first = str.find_first_not_of(whitespaces);
    // Without this branch, substr would be given notFound as its start and throw.
    if (first == notFound) {
        str.clear();
        return;
    }
    const std::size_t last = str.find_last_not_of(whitespaces);
    str = str.substr(first, last - first + 1);
}

// The text comes back untrimmed, and valueEnd is the index of its last character. For /Count in
// "/Count 12/Kids" the result is " 12" and valueEnd is 8. When the key is absent, the result is
// empty and neither output is written.
std::string getKeyValueText(const std::string &content, const std::string &key, std::size_t from,
                            std::size_t *keyStart, std::size_t *valueEnd)
{
    const std::size_t pos = findToken(content, key, from);
    if (pos == notFound)
        return std::string();
    const std::size_t begin = pos + key.size();
    std::size_t end = content.find_first_of(delimiters, begin);
    if (end == notFound)
        end = content.size();
    if (keyStart)
        *keyStart = pos;
    if (valueEnd)
        *valueEnd = end - 1;
    return content.substr(begin, end - begin);
}

int strToInt(const std::string &str)
{
    // At most ten digits pass, which a long long holds without overflow, so the range can be
    // checked after the conversion: "2147483647" is accepted and "2147483648" throws. "0" is
    // canonical, "07" is not.
    const bool canonical = !str.empty() && str.size() <= std::numeric_limits<int>::digits10 + 1
                           && str.find_first_not_of(digits) == notFound && (str[0] != '0' || str.size() == 1);
    if (!canonical)
        throw Exception("Internal error");
    long long value = 0;
    for (char c : str)
        value = value * 10 + (c - '0');
    if (value > std::numeric_limits<int>::max())
        throw Exception("Internal error");
    return static_cast<int>(value);
}

int strToIntSkippingZeros(const std::string &str)
{
    const std::size_t first = str.find_first_not_of('0');
    // A text of zeros alone is 0; an empty one goes to strToInt so that it throws like other bad
    // input.
    if (first == notFound)
        return str.empty() ? strToInt(str) : 0;
    return strToInt(str.substr(first));
}

std::string uIntToStr(std::size_t n)
{
    return std::to_string(n);
}

std::string doubleToStr(double x)
{
    // The toolkit sets the C locale from the environment; object text must
    // not get decimal commas from it.
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << x;
    return out.str();
}

// Reads the number at the front, so "12.5 0" gives 12.5; text that does not start with a number
// gives 0, not an exception.
double stringToDouble(const std::string &str)
{
    std::istringstream in(str);
    in.imbue(std::locale::classic());
    double value = 0;
    if (!(in >> value))
        return 0;
    return value;
}

bool isEqual(double a, double b)
{
    return std::fabs(a - b) < 1e-10;
}

// Changes the caller's variable as well as returning it; a negative zero becomes a plain 0 too.
double snapToZero(double &x)
{
    if (isEqual(x, 0))
        x = 0;
    return x;
}

std::size_t getFileSize(const std::string &path)
{
    // Only a regular file: a FIFO would block the open, a directory opens
    // but has no size to speak of.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        throw Exception("File " + path + " is absent");
    // Opening the file shows that it can be read, which its size alone would not.
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw Exception("File " + path + " is absent");
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error)
        throw Exception("File " + path + " is absent");
    return static_cast<std::size_t>(size);
}

// The start is the newline itself, not the character after it: in "ab\ncd", position 3 gives {2,
// 5}. On a newline both bounds are pos.
std::pair<std::size_t, std::size_t> getLineBounds(const std::string &str, std::size_t pos)
{
    std::size_t start = str.rfind('\n', pos);
    if (start == notFound)
        start = 0;
    std::size_t end = str.find('\n', pos);
    if (end == notFound)
        end = str.size();
    return {start, end};
}

std::size_t skipWhiteSpaces(const std::string &str, std::size_t pos)
{
    return str.find_first_not_of(whitespaces, pos);
}

namespace {

bool isPdfWhitespace(char c)
{
    return c == '\0' || isWhitespace(c);
}

// NUL is ruled out first, so strchr cannot match it against the end of the list.
bool isRegular(char c)
{
    return !isPdfWhitespace(c) && std::strchr(delimiters, c) == nullptr;
}

bool isUnsignedInteger(std::string_view token)
{
    return !token.empty() && token.find_first_not_of(digits) == std::string_view::npos;
}

} // namespace

// Only a view is kept, so the text must outlive the walker.
TokenWalker::TokenWalker(std::string_view text, std::size_t from)
    : mText(text)
    , mPos(from)
{
}

bool TokenWalker::next(std::size_t &begin, std::size_t &end)
{
    const std::size_t size = mText.size();
    while (mPos < size) {
        if (isPdfWhitespace(mText[mPos])) {
            ++mPos;
        } else if (mText[mPos] == '%') {
            // The comment stops at its line end, which the next round skips as whitespace.
            mPos = mText.find_first_of("\r\n", mPos);
            if (mPos == std::string_view::npos)
                mPos = size;
        } else {
            break;
        }
    }
    if (mPos >= size)
        return false;
    begin = mPos;
    const char c = mText[mPos];
    if (c == '(') {
        // Balanced parentheses nest and a backslash hides the character after it, so "(a(b)\))" is
        // one token.
        int depth = 0;
        for (; mPos < size; ++mPos) {
            if (mText[mPos] == '\\') {
                ++mPos;
            } else if (mText[mPos] == '(') {
                ++depth;
            } else if (mText[mPos] == ')' && --depth == 0) {
                ++mPos;
                break;
            }
        }
    } else if ((c == '<' || c == '>') && mPos + 1 < size && mText[mPos + 1] == c) {
        mPos += 2;
    } else if (c == '<') {
        const std::size_t close = mText.find('>', mPos);
        mPos = close == std::string_view::npos ? size : close + 1;
    } else if (c == '/') {
        for (++mPos; mPos < size && isRegular(mText[mPos]);)
            ++mPos;
    } else if (!isRegular(c)) {
        ++mPos;
    } else {
        while (mPos < size && isRegular(mText[mPos]))
            ++mPos;
    }
    // A backslash as the last character of an unclosed string moves mPos past the end; the bound
    // is held to the text.
    end = std::min(mPos, size);
    return true;
}

std::vector<Reference> findReferences(std::string_view text)
{
    std::vector<Reference> references;
    TokenWalker walker(text);
    // The two tokens before the current one, the older first.
    std::string_view older;
    std::string_view newer;
    std::size_t begin = 0;
    std::size_t end = 0;
    while (walker.next(begin, end)) {
        const std::string_view token = text.substr(begin, end - begin);
        // What follows this keyword is data, where digits and an R would mean nothing.
        if (token == "stream")
            break;
        if (token == "R" && isUnsignedInteger(older) && isUnsignedInteger(newer)) {
            try {
                // The tokens are views into text, so the pointer difference is the offset of the
                // object number. In "/A 12 0 R" the position is 3 and the number 12.
                references.push_back({static_cast<std::size_t>(older.data() - text.data()),
                                      static_cast<unsigned>(strToIntSkippingZeros(std::string(older)))});
            } catch (const Exception &) {
                // A number no object can have.
            }
        }
        older = newer;
        newer = token;
    }
    return references;
}

} // namespace merge_lib
