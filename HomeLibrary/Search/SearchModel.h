// Asks a language model to read the words of a typed search that the word parser left over, and checks
// its typed answer field by field: a field may only place words the user typed and the parser left
// over, and may never replace what the parser already read.
#pragma once

#include "HomeLibrary/Search/LibraryCalendar.h"
#include "HomeLibrary/Search/SearchParser.h"
#include "OrvaneSpec/Agent/ModelClient.h"
#include "OrvaneSpec/Concurrency/Clock.h"
#include "OrvaneSpec/Json/JSONValue.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>

namespace orvane::library {

struct SearchAnswer {
    QStringList terms;
    QString kind = QStringLiteral("none");
    QString kindWord;
    qint64 newerThanDays = 0;
    qint64 olderThanDays = 0;
    QString dateWords;
    qint64 minSizeMB = 0;
    qint64 maxSizeMB = 0;
    QString sizeWords;
    QString source;

    // None unless the value is an object; members of the wrong kind read as their defaults.
    static std::optional<SearchAnswer> fromJson(const JSONValue &value);
    // The shape asked of the model, made once.
    static const Schema &schema();

    bool operator==(const SearchAnswer &) const = default;
};

struct SearchChecked {
    SearchReading reading; // amended by the accepted fields
    QStringList accepted; // "time", "size", "source", "kind", "words"
    QStringList refused; // one reason per refused field or word
};

class SearchModel {
public:
    SearchModel(std::shared_ptr<ModelClient> client, QDateTime now, LibraryCalendar calendar);

    static ModelRequest makeRequest(const QString &sentence, const SearchReading &reading);
    // The model's answer, or none when the client fails, answers with something that is not an
    // object, or the time limit passes first. Waits until the client's call has ended.
    QCoro::Task<std::optional<SearchAnswer>> read(QString sentence, SearchReading reading,
                                                  std::chrono::milliseconds timeLimit,
                                                  Clock &clock = Clock::system()) const;
    SearchChecked check(const SearchAnswer &answer, const SearchReading &reading) const;

    static QString dateLabel(qint64 newerThanDays, qint64 olderThanDays);
    static QString spanText(qint64 days, bool withArticle);

private:
    std::shared_ptr<ModelClient> m_client;
    QDateTime m_now;
    LibraryCalendar m_calendar;
};

} // namespace orvane::library
