// The menu bar's live readouts: which readings show and how (`ReadoutChoice`), and the short history of
// each reading that the readouts drawing is made from (`MenuBarReadouts`), followed from the vitals
// source every two seconds while something is shown. Main thread only.
#pragma once

#include "OrvaneSpec/HealthServices/VitalsProviding.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>

#include <memory>
#include <optional>

namespace orvane::agentui {

struct ReadoutChoice {
    enum class Reading { processor, memory, network };
    enum class Style { value, graph, both };

    QList<Reading> shown; // each at most once, processor, memory, network
    Style style = Style::value;

    ReadoutChoice() = default;
    // The readings of `given` that are processor, memory or network, in that order, each once.
    ReadoutChoice(const QList<Reading> &given, Style style);

    // Nothing shown, values.
    static const ReadoutChoice &off();
    // The choice with `reading` switched on or off; the style stays.
    ReadoutChoice setting(Reading reading, bool isShown) const;

    static QString title(Reading reading); // "Processor", "Memory", "Network"
    static QString title(Style style); // "Value", "Graph", "Both"
    static QString toString(Reading reading);
    static QString toString(Style style);

    // {"shown": ["processor", "network"], "style": "both"}; other keys are ignored, and a missing key or
    // a name of no reading or style reads as none.
    QJsonObject toJson() const;
    static std::optional<ReadoutChoice> fromJson(const QJsonObject &object);

    bool operator==(const ReadoutChoice &) const = default;
};

class MenuBarReadouts : public QObject {
    Q_OBJECT

public:
    static constexpr int kept = 20; // readings kept of each history

    // The source is not owned and outlives the model. Does not follow yet.
    MenuBarReadouts(VitalsProviding &source, ReadoutChoice choice, QObject *parent = nullptr);
    ~MenuBarReadouts() override;

    const ReadoutChoice &choice() const { return m_choice; }
    // A different choice follows again (or stops when nothing is shown any more).
    void setChoice(const ReadoutChoice &choice);

    const QList<double> &processor() const { return m_processor; } // fractions 0 to 1, oldest first
    const QList<double> &memory() const { return m_memory; }
    const QList<double> &down() const { return m_down; } // bytes received per second
    const QList<double> &up() const { return m_up; }
    quint64 received() const { return m_received; }

    // Follows the source while something is shown; stops when nothing is.
    void follow();
    void stop();
    bool isFollowing() const { return m_following != nullptr; }
    // Takes one reading, clamped.
    void take(const VitalsSnapshot &snapshot);

signals:
    void choiceChanged();
    void readingTaken();

private:
    QCoro::Task<> following(std::shared_ptr<LatestValueStream<VitalsSnapshot>> stream);
    static void push(QList<double> &history, double value);

    VitalsProviding &m_source;
    ReadoutChoice m_choice;
    QList<double> m_processor;
    QList<double> m_memory;
    QList<double> m_down;
    QList<double> m_up;
    quint64 m_received = 0;
    std::shared_ptr<LatestValueStream<VitalsSnapshot>> m_following;
};

} // namespace orvane::agentui
