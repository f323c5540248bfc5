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

namespace orvane::library {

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
