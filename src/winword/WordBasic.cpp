// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "winword/WordBasic.h"

namespace winword {
namespace {

// WordBasic's names are ASCII: compared and told apart as ASCII, whatever the locale's
// idea of a letter (in a Turkish locale tolower('I') is no 'i').
char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Compares whole words, so a name never matches on a mere prefix.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (asciiLower(a[i]) != asciiLower(b[i])) {
            return false;
        }
    }
    return true;
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
// Other bytes, such as an underscore or anything beyond ASCII, end a word.
bool isWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A named argument's value: a decimal integer or a quoted text.
struct Value {
    std::optional<long> number;
    std::optional<std::string> text;
};

// Reads the command from left to right with one cursor, position_. Each parse function consumes
// what it recognises and returns nullopt on failure; the reason travels separately in error_, and
// parse() hands it to the result. Nothing is retried after a failure, so the cursor may then stand
// anywhere.
class Parser {
public:
    explicit Parser(std::string_view input) : input_(input) {}

    void parse(ParsedCommand& result) {
        // clear() keeps the vector's capacity, so a result used for many commands need not
        // allocate each time.
        result.statements.clear();
        result.error.clear();
        skipSpace();
        if (atEnd()) {
            failed(result, "empty command");
            return;
        }
        while (!atEnd()) {
            auto statement = parseStatement();
            if (!statement) {
                failed(result, std::move(error_));
                return;
            }
            result.statements.push_back(std::move(*statement));
            // Space after the last statement is skipped before the loop tests for the end;
            // otherwise it would be taken for a statement lacking its bracket.
            skipSpace();
        }
    }

private:
    static void failed(ParsedCommand& result, std::string reason) {
        // Statements parsed before the bad one go too, so a failed command leaves an empty list.
        result.statements.clear();
        result.error = std::move(reason);
    }

    std::optional<Statement> parseStatement() {
        if (!take('[')) {
            return fail("a statement must start with [");
        }
        skipSpace();
        // The whole word is read before it is compared, so the order of FileSaveAs and FileSave
        // below does not matter.
        const std::string_view keyword = word();
        std::optional<Statement> statement;
        if (equalsIgnoringCase(keyword, "FileNewDefault")) {
            statement = FileNewDefault{};
        } else if (equalsIgnoringCase(keyword, "Insert")) {
            statement = parseInsert();
        } else if (equalsIgnoringCase(keyword, "StartOfDocument")) {
            statement = parseStartOfDocument();
        } else if (equalsIgnoringCase(keyword, "TableInsertTable")) {
            statement = parseTableInsertTable();
        } else if (equalsIgnoringCase(keyword, "FileSaveAs")) {
            statement = parseFileSaveAs();
        } else if (equalsIgnoringCase(keyword, "FileSave")) {
            statement = FileSave{};
        } else if (equalsIgnoringCase(keyword, "FileSummaryInfo")) {
            statement = parseFileSummaryInfo();
        } else if (equalsIgnoringCase(keyword, "FileCloseIncomplete")) {
            statement = FileCloseIncomplete{};
        } else {
            return fail(keyword.empty() ? "missing statement name"
                                        : "unknown statement " + std::string(keyword));
        }
        // The statement's own parser has already recorded the reason.
        if (!statement) {
            return std::nullopt;
        }
        skipSpace();
        // Also catches arguments given to a statement that takes none, such as [FileSave 1].
        if (!take(']')) {
            return fail("missing ] after " + std::string(keyword));
        }
        return statement;
    }

    std::optional<Statement> parseInsert() {
        skipSpace();
        const auto text = quotedView();
        if (!text) {
            return fail("Insert needs a quoted text");
        }
        // Holds a view, not a copy, so a long text costs no allocation. An empty text "" is
        // accepted. As there are no escapes, a quote inside the text ends it, and what follows
        // then fails the check for the closing bracket.
        return Insert{*text};
    }

    std::optional<Statement> parseStartOfDocument() {
        skipSpace();
        if (peekIs(']')) {
            return StartOfDocument{};
        }
        auto number = integer();
        if (!number) {
            return fail("StartOfDocument takes a number");
        }
        // Any number but 0 extends the selection, -1 as well as 1; without a number it is not
        // extended.
        return StartOfDocument{*number != 0};
    }

    // Every argument is optional, and the counts stay unset when not given. An unknown name, a
    // repeated one or a value of the wrong kind refuses the whole statement.
    std::optional<Statement> parseTableInsertTable() {
        TableInsertTable table;
        bool haveConvertFrom = false;
        bool haveWidth = false;
        const bool ok = namedArguments([&](std::string_view name, const Value& value) {
            // A target already set means the argument was given twice. The cast cannot overflow
            // where int has 32 bits, as integer() reads at most nine digits: 999999999 is below
            // 2147483647.
            auto setCount = [&](std::optional<int>& target, long minimum) {
                if (target || !value.number || *value.number < minimum) {
                    return false;
                }
                target = static_cast<int>(*value.number);
                return true;
            };
            if (equalsIgnoringCase(name, "ConvertFrom")) {
                // Only tab-separated text is converted: 1 is Word's "tabs".
                const bool good = !haveConvertFrom && value.number == 1;
                haveConvertFrom = true;
                return good;
            }
            if (equalsIgnoringCase(name, "NumColumns")) {
                return setCount(table.numColumns, 1);
            }
            if (equalsIgnoringCase(name, "NumRows")) {
                return setCount(table.numRows, 0);
            }
            if (equalsIgnoringCase(name, "InitialColWidth")) {
                // The width is checked for form only, a number from 0 up or the text "Auto"; the
                // statement does not carry it.
                const bool good =
                    !haveWidth && ((value.number && *value.number >= 0) ||
                                   (value.text && equalsIgnoringCase(*value.text, "Auto")));
                haveWidth = true;
                return good;
            }
            return false;
        });
        if (!ok) {
            return fail("malformed TableInsertTable arguments");
        }
        return table;
    }

    std::optional<Statement> parseFileSaveAs() {
        std::optional<std::string> name;
        const bool ok = namedArguments([&](std::string_view argument, const Value& value) {
            // Only one .Name with a quoted value passes; a second one finds the name already set
            // and is refused.
            if (!equalsIgnoringCase(argument, "Name") || name || !value.text) {
                return false;
            }
            name = *value.text;
            return true;
        });
        if (!ok || !name || name->empty()) {
            return fail("FileSaveAs needs .Name = \"file\"");
        }
        // The system takes a name up to its first NUL: another file than the one named.
        if (name->find('\0') != std::string::npos) {
            return fail("FileSaveAs: a file name holds no NUL character");
        }
        return FileSaveAs{std::move(*name)};
    }

    std::optional<Statement> parseFileSummaryInfo() {
        std::optional<std::string> title;
        const bool ok = namedArguments([&](std::string_view argument, const Value& value) {
            if (!equalsIgnoringCase(argument, "Title") || title || !value.text) {
                return false;
            }
            title = *value.text;
            return true;
        });
        // Unlike a file name, a title may be empty, but it must be given.
        if (!ok || !title) {
            return fail("FileSummaryInfo needs .Title = \"text\"");
        }
        return FileSummaryInfo{std::move(*title)};
    }

    // `.Name = value` pairs separated by commas, up to the closing bracket.
    template <typename Accept> bool namedArguments(Accept accept) {
        // Calls accept for each pair in order and stops at the first one refused. Returning true
        // means only that the pairs read were good: the caller's caller still checks for the
        // closing bracket. No reason is recorded here, so that each statement can give its own.
        skipSpace();
        if (peekIs(']')) {
            return true;
        }
        for (;;) {
            if (!take('.')) {
                return false;
            }
            const std::string_view name = word();
            skipSpace();
            if (name.empty() || !take('=')) {
                return false;
            }
            skipSpace();
            Value value;
            if (peekIs('"')) {
                value.text = quoted();
            } else {
                value.number = integer();
            }
            // Exactly one of the two is set for a well-formed value, and neither when reading it
            // failed.
            if ((!value.text && !value.number) || !accept(name, value)) {
                return false;
            }
            skipSpace();
            if (!take(',')) {
                return true;
            }
            // After a comma another pair must follow: in `.NumRows = 2, ]` the loop next asks for
            // a dot, finds the bracket and fails.
            skipSpace();
        }
    }

    std::optional<std::string_view> quotedView() {
        if (!take('"')) {
            return std::nullopt;
        }
        // The cursor stands just past the opening quote here. For "ab" at position 0 it is 1, the
        // closing quote is found at 3, the view covers two bytes and the cursor moves on to 4.
        const std::size_t end = input_.find('"', position_);
        if (end == std::string_view::npos) {
            return std::nullopt;
        }
        const std::string_view text = input_.substr(position_, end - position_);
        position_ = end + 1;
        return text;
    }

    // Makes a copy, for values that are kept in a statement as strings of their own.
    std::optional<std::string> quoted() {
        const auto text = quotedView();
        return text ? std::optional<std::string>(*text) : std::nullopt;
    }

    // Reads an optional sign and one to nine digits, and puts the cursor back where it was if that
    // fails. The sign is applied last: "-12" gathers 12 and returns -12.
    std::optional<long> integer() {
        const std::size_t start = position_;
        bool negative = false;
        if (peekIs('-') || peekIs('+')) {
            negative = input_[position_] == '-';
            ++position_;
        }
        long value = 0;
        std::size_t digits = 0;
        while (!atEnd() && isDigit(input_[position_])) {
            // Nine digits fit a long even where it has 32 bits, so the sum below cannot overflow.
            // Leading zeros count towards the limit.
            if (++digits > 9) {
                position_ = start;
                return std::nullopt;
            }
            value = value * 10 + (input_[position_] - '0');
            ++position_;
        }
        // A number runs into no letters: "3x" is not a number.
        if (digits == 0 || (!atEnd() && isWordChar(input_[position_]))) {
            position_ = start;
            return std::nullopt;
        }
        return negative ? -value : value;
    }

    // Returns an empty view, without moving, when no word starts here; callers must check for that
    // where a name is required.
    std::string_view word() {
        const std::size_t start = position_;
        while (!atEnd() && isWordChar(input_[position_])) {
            ++position_;
        }
        return input_.substr(start, position_ - start);
    }

    void skipSpace() {
        while (!atEnd() && isSpace(input_[position_])) {
            ++position_;
        }
    }

    bool take(char c) {
        if (peekIs(c)) {
            ++position_;
            return true;
        }
        return false;
    }

    // The end is tested first, so the index is never out of range, even for an empty command.
    bool peekIs(char c) const { return !atEnd() && input_[position_] == c; }
    bool atEnd() const { return position_ >= input_.size(); }

    // Returns nullopt_t so that a parse function of any optional type can return the call
    // directly. The first reason recorded is the one that stands.
    std::nullopt_t fail(std::string reason) {
        if (error_.empty()) {
            error_ = std::move(reason);
        }
        return std::nullopt;
    }

    // Statement texts may be views into this input, so its bytes must outlive the result, though
    // the parser itself need not.
    std::string_view input_;
    std::size_t position_ = 0;
    std::string error_;
};

} // namespace

ParsedCommand parseCommand(std::string_view command) {
    ParsedCommand parsed;
    // The views point into the caller's command and not into `parsed`, so returning it by value
    // leaves them valid.
    parseCommand(command, parsed);
    return parsed;
}

void parseCommand(std::string_view command, ParsedCommand& parsed) {
    // A new parser for each command starts with the cursor at 0 and no error; only `parsed`
    // carries anything over, its room.
    Parser(command).parse(parsed);
}

} // namespace winword
