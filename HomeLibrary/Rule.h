// A library question as a value: the files of a kind, with some extensions, over a size, changed before
// a date, from a download source, in a folder, named like a word, and any combination. Tested on a file's
// facts, and turned into the metadata index's query text.
#pragma once

#include "HomeLibrary/Facts.h"
#include "OrvaneSpec/Library/LibraryKind.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <vector>

namespace orvane::library {

// The kinds of the content types one thread of a pass met, by the storage of their text. The pass's walk
// holds every item's facts while the pass lasts, and its items share the text of their type, so storage
// that is the same is text that is the same: a type is looked up by its text once a thread, and no
// item's look-up counts a reference to a text the other threads read too.
class PassTypeKinds {
public:
    std::optional<LibraryKind> of(const QString &contentType);

private:
    struct Known {
        const QChar *text = nullptr;
        qsizetype size = 0;
        std::optional<LibraryKind> kind;
    };
    std::vector<Known> m_known;
};

// What the rules of a pass ask of one item more than once, read from its facts at the first ask: a pass
// tests each item against every question it answers, and several ask its kind or its extension.
class ItemLook {
public:
    // With `types`, the kind of the item's content type is taken from the pass's own look-ups.
    explicit ItemLook(const Facts &facts, PassTypeKinds *types = nullptr)
        : m_facts(facts)
        , m_types(types)
    {
    }
    const Facts &facts() const { return m_facts; }
    std::optional<LibraryKind> kind() const;
    QStringView extension() const;

private:
    const Facts &m_facts;
    PassTypeKinds *m_types;
    mutable std::optional<std::optional<LibraryKind>> m_kind;
    mutable std::optional<QStringView> m_extension;
};

class Rule {
public:
    enum class Case {
        all,
        any,
        negation,
        kind,
        extensions,
        size,
        date,
        undated,
        source,
        inside,
        term,
        nameTerm,
        camera,
        screenshot,
        folder,
        app,
        package
    };
    enum class DateAttribute { contentCreated, modified, added, lastUsed };
    enum class Comparison { below, atMost, atLeast, above };

    static Rule all(QList<Rule> rules);
    static Rule any(QList<Rule> rules);
    static Rule negation(Rule rule);
    static Rule kind(LibraryKind kind);
    static Rule extensions(QStringList extensions);
    static Rule size(Comparison comparison, quint64 bytes);
    static Rule date(DateAttribute attribute, Comparison comparison, QDateTime bound);
    static Rule undated(DateAttribute attribute);
    static Rule source(QString key);
    static Rule inside(QString folder);
    static Rule term(QString text);
    static Rule nameTerm(QString text);
    static Rule camera(QString text);
    static Rule screenshot();
    static Rule folder();
    static Rule app();
    static Rule package();

    Case which() const { return m_case; }
    const QList<Rule> &rules() const { return m_rules; }

    bool matches(const Facts &facts) const;
    // The same, with what another rule already read of the item.
    bool matches(const ItemLook &item) const;
    bool needsIndex() const;
    // Whether this rule or one inside it is of that case.
    bool holds(Case which) const;
    bool recheck(const Facts &facts) const;
    Rule namesOnly() const;
    QString queryText() const;

    bool operator==(const Rule &) const = default;

private:
    explicit Rule(Case c)
        : m_case(c)
    {
    }
    void foldWanted();
    bool containsFolded(const QString &text) const;

    Case m_case;
    QList<Rule> m_rules;
    LibraryKind m_kind = LibraryKind::images;
    QStringList m_texts;
    QString m_text;
    Comparison m_comparison = Comparison::below;
    DateAttribute m_attribute = DateAttribute::modified;
    quint64 m_bytes = 0;
    QDateTime m_date;
    QString m_folded; // m_text folded (and for words, stemmed) once, for matching
    bool m_foldedIsAscii = true;
};

// A backslash before every backslash, double quote, asterisk and question mark.
QString queryEscape(const QString &text);

// The query text of a library kind.
QString kindQueryText(LibraryKind kind);

} // namespace orvane::library
