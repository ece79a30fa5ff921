#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Search and conversion helpers over the text of PDF objects. The merge
// library keeps every object as text and finds keys, values and references by
// searching it; positions are byte indexes and notFound (npos, greater than
// every real position) stands for "not there".
namespace merge_lib {

constexpr std::size_t notFound = std::string::npos;

inline constexpr char whitespaces[] = " \t\f\v\n\r";
inline constexpr char delimiters[] = "()<>{}/%][";
inline constexpr char whitespacesAndDelimiters[] = " \t\f\v\n\r()<>{}/%][";
inline constexpr char digits[] = "0123456789";
// A key is followed by one of these when its value is a container or a string.
inline constexpr char openingBrackets[] = "<[({";
// What ends a value at the level of the dictionary it stands in.
inline constexpr char valueClosers[] = "/]>)}";

bool isWhitespace(char c);
bool isWhitespaceOrDelimiter(char c);

// The first occurrence of token at or after from that is followed by
// whitespace, a delimiter or the end, so /Page is not found inside /Pages.
std::size_t findToken(const std::string &content, const std::string &token, std::size_t from = 0);
// Whether the name that ends just before pos is a dictionary key (true) or
// a value (false).
bool isKeyAt(const std::string &content, std::size_t pos);
// The first occurrence of name at or after from that is used as a key.
std::size_t findKey(const std::string &content, const std::string &name, std::size_t from = 0);
// Where the value that starts at from ends: the next key or closer at the
// level of the dictionary. Arrays and dictionaries nest; strings do not.
std::size_t findEndOfValue(const std::string &content, std::size_t from);

// The next whitespace-separated word from pos; pos moves to its end.
bool getNextWord(std::string &out, const std::string &content, std::size_t &pos,
                 std::size_t *wordStart = nullptr);
// The next token ended by whitespace or a delimiter; pos moves to its end.
std::string getNextDelimitedToken(std::string &out, const std::string &content, std::size_t &pos);
void trim(std::string &str);
// The text between the end of key and the next delimiter.
std::string getKeyValueText(const std::string &content, const std::string &key, std::size_t from,
                            std::size_t *keyStart = nullptr, std::size_t *valueEnd = nullptr);

// Only the canonical decimal form is accepted; anything else throws
// "Internal error".
int strToInt(const std::string &str);
// Numbers read from files may carry leading zeros ("0000000009").
int strToIntSkippingZeros(const std::string &str);
std::string uIntToStr(std::size_t n);
// Six significant digits in the general format, whatever the locale.
std::string doubleToStr(double x);
double stringToDouble(const std::string &str);

bool isEqual(double a, double b);
double snapToZero(double &x);

// The size of a regular file; throws "File <path> is absent" for anything
// that cannot be read as one.
std::size_t getFileSize(const std::string &path);
// The newlines around pos: the last one at or before it (0 if none) and the
// first one at or after it (the length if none).
std::pair<std::size_t, std::size_t> getLineBounds(const std::string &str, std::size_t pos);
std::size_t skipWhiteSpaces(const std::string &str, std::size_t pos);

// Walks the tokens of PDF object text as a reader of the format does: white
// space (NUL included) and comments lie between tokens, a string or a hex
// string is one token whatever it holds, "<<" and ">>" are tokens.
class TokenWalker
{
public:
    explicit TokenWalker(std::string_view text, std::size_t from = 0);
    // The next token's bounds; false at the end of the text.
    bool next(std::size_t &begin, std::size_t &end);

private:
    std::string_view mText;
    std::size_t mPos;
};

// One indirect reference "n g R" of a text: the position of the first digit
// of its object number, and that number.
struct Reference
{
    std::size_t position;
    unsigned objectNumber;
};
// The references in text up to its "stream" keyword, their three tokens
// separated by any white space and comments.
std::vector<Reference> findReferences(std::string_view text);

} // namespace merge_lib
