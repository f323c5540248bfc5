// The words and symbols of a run's steps and of the questions put before a step: a step's symbol, the
// title of a line that stands for several calls of one tool, a sentence's in-progress form, counts; and
// for a question, its symbol, the note under it, the app it is about and how many items it lists.
// Pure functions; English texts, numbers in the locale the caller passes.
#pragma once

#include "OrvaneSpec/Agent/ApprovalRequest.h"

#include <QLocale>
#include <QString>

#include <optional>

namespace orvane::machineui {

struct StepWords {
    StepWords() = delete;

    static QString symbol(const QString &tool, const QString &domain);
    static QString groupTitle(const QString &tool, qsizetype count, const QString &sentence,
                              const QLocale &locale);
    // "Moving the files…" for "Move the files."; the sentence with "…" when its first word is no known verb.
    static QString progressive(const QString &sentence);
    // "3 of 7".
    static QString countOf(qint64 done, qint64 total, const QLocale &locale);
    // The trimmed text, or none when it is empty or holds a word like a tool name.
    static std::optional<QString> plainText(const std::optional<QString> &text);
    // The -ing form of a known verb (lower-case base form), or none.
    static std::optional<QString> ingForm(const QString &verb);
    // The text without full stops and spaces at either end.
    static QString trimmedOfDots(const QString &text);
};

struct QuestionWords {
    QuestionWords() = delete;

    // Something leaves the computer and nothing else changes but sending.
    static bool onlySends(const ApprovalRequest &request);
    static QString symbol(const ApprovalRequest &request);
    // The note under the card; may be empty.
    static QString undoNote(const ApprovalRequest &request, const QLocale &locale);
    // The app the card is about: an app bundle's identifier, a desktop entry's id, the photo library's.
    static std::optional<QString> appBundleID(const ApprovalRequest &request);
    // How many items the card lists at first: none when it shows an app.
    static int itemLimit(const ApprovalRequest &request);
};

} // namespace orvane::machineui
