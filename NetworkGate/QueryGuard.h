// Screens the words an outside service is about to send as a search, before any request is built:
// nothing that identifies the user or the machine leaves in a search.
#pragma once

#include "OrvaneCore/Expected.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <type_traits>
#include <variant>

namespace orvane::gate {

class QueryGuard {
public:
    class Refusal {
    public:
        struct Empty {
            bool operator==(const Empty &) const = default;
        };
        struct TooLong {
            int limit = 0;
            bool operator==(const TooLong &) const = default;
        };
        struct FilePath {
            QString path;
            bool operator==(const FilePath &) const = default;
        };
        struct EmailAddress {
            QString address;
            bool operator==(const EmailAddress &) const = default;
        };
        struct UserName {
            QString name; // as written in the search
            bool operator==(const UserName &) const = default;
        };
        struct LongNumber {
            QString number; // separators included
            bool operator==(const LongNumber &) const = default;
        };
        struct Secret {
            bool operator==(const Secret &) const = default;
        };
        using Case = std::variant<Empty, TooLong, FilePath, EmailAddress, UserName, LongNumber, Secret>;

        // Any of its cases converts to it.
        template <typename C>
        requires std::is_constructible_v<Case, C> Refusal(C value)
            : m_case(std::move(value))
        {
        } // NOLINT

        const Case &value() const { return m_case; }
        template <typename C> const C *as() const { return std::get_if<C>(&m_case); }

        // The sentence shown for it; also its description.
        QString message() const;

        bool operator==(const Refusal &) const = default;

    private:
        Case m_case;
    };

    QSet<QString> userNames; // the names that identify the user of this machine
    int maximumCharacters = 0; // user-perceived characters after trimming
    int longestNumber = 0; // the most digits a run of digits may hold

    // The account's short name and the last part of the path of `home`, the user's home folder.
    static QSet<QString> standardUserNames(const QString &home);

    // The trimmed text, which is what the caller sends, or why it must not be sent.
    Expected<QString, Refusal> check(const QString &text) const;

    // Every pattern the guard uses is compiled once, on first use, and a pattern that does not compile
    // stops the application then: a broken pattern would otherwise let everything through unseen. This lists
    // the problems (empty when all compile), for start-up checks and tests.
    static QStringList patternProblems();

    bool operator==(const QueryGuard &) const = default;
};

size_t qHash(const QueryGuard &guard, size_t seed = 0);
size_t qHash(const QueryGuard::Refusal &refusal, size_t seed = 0);

} // namespace orvane::gate
