// The agenda card: a calendar result's days with their events, free spans and reminders, or a lone
// event or reminder in a larger form. Every date is written in the result's zone (the system's when
// the identifier names none) with the user's locale in its English form.
#pragma once

#include "OrvaneSpec/Library/WhenWords.h"
#include "OrvaneSpec/PersonalData/AgendaResult.h"

#include <QColor>
#include <QList>
#include <QLocale>
#include <QString>
#include <QTimeZone>
#include <QVariantMap>

#include <optional>

namespace orvane::design {

struct AgendaWords {
    AgendaWords() = delete;

    enum class Layout {
        event, // the one event, large
        reminder, // the one reminder, large
        days,
    };

    // One timed line of a day: an event or a free span, by its index in its own list.
    struct Row {
        bool isEvent = true;
        qsizetype index = 0;

        // "e0", "f1": an event's or a free span's position.
        QString id() const;
        bool operator==(const Row &) const = default;
    };

    struct Label {
        QString text;
        QString symbol;
        bool operator==(const Label &) const = default;
    };

    static Layout layout(const AgendaResult &agenda);
    // Events then free spans, sorted by start (all-day events first), equal starts in that order.
    static QList<Row> rows(const AgendaResult::Day &day);
    // "A", "A and B", "A, B and C".
    static QString peopleList(const QStringList &names);
    // "Set up by …" or "With …", then the call's service or the place, joined by " · ".
    static std::optional<QString> eventDetails(const AgendaResult::Event &event);
    static std::optional<Label> markLabel(const AgendaResult::Event &event, const WhenWords &when);
    // Six hexadecimal digits, optionally after one "#"; none (the secondary colour) for anything else.
    static std::optional<QColor> calendarColor(const QString &hex);
    // The zone the identifier names, else the system's.
    static QTimeZone zone(const QString &identifier);

    static QString shortTime(const QDateTime &date, const WhenWords &when) { return when.time(date); }
    static QString dayHeading(const QDateTime &date, const WhenWords &when);
    static QString shortWeekday(const QDateTime &date, const WhenWords &when);
    // The large form's line: "Tuesday 3 June, all day" or "Tuesday 3 June, 09:00 to 10:00".
    static QString whenLine(const AgendaResult::Event &event, const WhenWords &when);

    // The card's values for QML, in the user's locale.
    static QVariantMap card(const AgendaResult &agenda, const QLocale &locale);
};

} // namespace orvane::design
