// orvane-run-fixtures FOLDER: writes the recorded runs that the run tests, the intake benchmark and the
// pictures of runs play (tests/fixtures/runs), each event through the records' own JSON forms.
#include "OrvaneQuonLive/Replay/RecordedRuns.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

using namespace orvane;
using namespace orvane::live;

namespace {

// Builds an id that is the same on every call, so a recording can name a run, change, request or
// ledger entry again by its letter and number. The last group of a UUID has twelve hex digits:
// eight zeros, the letter and three digits, so ('A', 101) ends in 00000000A101. The letter must
// therefore be from A to F (or a digit) and the number from 0 to 999. Anything else does not
// parse, and QUuid then gives the null id, which would make different things share one id.
QUuid fixtureId(char kind, int number)
{
    return QUuid(QStringLiteral("00000000-0000-0000-0000-00000000%1%2")
                     .arg(QChar::fromLatin1(kind))
                     .arg(number, 3, 10, QLatin1Char('0')));
}

// One run's events as they are made, a quarter second apart unless told otherwise.
class Recording {
public:
    // The start is in seconds since the Unix epoch. The recordings below use fixed starts at least
    // 100,000 seconds apart, while the longest lasts under two minutes, so their times never
    // overlap. No clock is read, so the times come out the same whenever the tool runs.
    Recording(QUuid run, double start)
        : m_run(run)
        , m_at(start)
    {
    }

    // Adds one event and returns this recording, so that calls can be chained in the order the
    // events happened. The gap is the time in seconds since the event before, not a time from the
    // start of the run.
    Recording &add(Lane lane, EngineEvent::Kind kind, double gap = 0.25)
    {
        // The clock moves before the event is stamped. A first event with the default gap would
        // fall a quarter second after the start, which is why each run passes 0 for its
        // RunStarted.
        m_at += gap;
        // The event's number is the size of the list before this append, so numbers run 0, 1, 2
        // without gaps, and a new event in the middle of a run renumbers those after it. Seconds
        // become whole milliseconds here, and the cast drops any fraction. The pair starts without
        // a failure.
        m_events.append({ EngineEvent { m_run, int(m_events.size()),
                                        QDateTime::fromMSecsSinceEpoch(qint64(m_at * 1000), Qt::UTC), lane,
                                        std::move(kind) },
                          std::nullopt });
        return *this;
    }
    Recording &failing(UndoError failure)
    {
        m_events.last().second = std::move(failure);
        return *this;
    }

    // Writes the events in the order they were added and stops at the first that fails. Nothing
    // here removes what earlier appends wrote, so after false the file may hold part of a run.
    bool write(const QString &path) const
    {
        // The old file goes before the recorder is made, because the recorder is only asked to
        // append below. Without this, a second run of the tool could leave events of the last run
        // in front of the new ones. A missing file makes remove return false, which is no error
        // here.
        QFile::remove(path);
        RunRecorder recorder(path);
        for (const auto &[event, failure] : m_events)
            if (const auto written = recorder.append(event, failure); !written) {
                std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(written.error()));
                return false;
            }
        return true;
    }

private:
    QUuid m_run;
    // Time of the newest event in seconds, or the start while there are none. Quarter seconds are
    // exact in a double, so the default gap adds no rounding error.
    double m_at;
    // Each event with the failure to be recorded beside it, if it has one. The order here is the
    // order in the file, and the list's size supplies the next event's number.
    QList<std::pair<EngineEvent, std::optional<UndoError>>> m_events;
};

// Fills the fields that every change here needs and leaves the others at their defaults; callers
// then set bytes or item where the kind of change calls for it. The number becomes the id, so two
// changes made with the same number count as the same change.
Change fixtureChange(int number, Change::Kind kind, const QString &path, const QString &summary)
{
    Change change;
    change.id = fixtureId('C', number);
    change.kind = kind;
    change.path = path;
    change.summary = summary;
    return change;
}

// Question and answer have the same type, so swapping them still compiles and records a wrong
// decision. The confidence is a fraction; the calls below use 0.8 to 1.0.
DecisionRecord fixtureDecision(const char *question, const char *answer, double confidence,
                               DecisionRecord::Source source, int milliseconds)
{
    DecisionRecord record;
    record.question = QString::fromUtf8(question);
    record.answer = QString::fromUtf8(answer);
    record.confidence = confidence;
    record.source = source;
    record.milliseconds = milliseconds;
    return record;
}

// Covers the receipts that differ little: the slot after undoable stays empty, and the usage is
// 600 and 90 whatever the number of calls. The balance run needs other values for both and so
// calls the Receipt constructor itself. Steps and calls are neighbouring ints, followed by
// milliseconds and egress, so check their order when adding a call.
Receipt fixtureReceipt(Outcome outcome, const QString &answer, const QList<Change> &changes, bool undoable,
                       int steps, int calls, qint64 milliseconds, int egress, QList<SourceLink> sources = {},
                       std::optional<TurnContext> context = std::nullopt)
{
    return Receipt(outcome, answer, changes, undoable, std::nullopt, steps, calls, ModelUsage { 600, 90 },
                   milliseconds, egress, std::move(sources), std::move(context));
}

// A request for files, answered with the files card.
Recording filesFound()
{
    using namespace engineEvent;
    const QUuid run = fixtureId('A', 101);
    // Durations inside the events and receipts are written by hand and not worked out from the
    // gaps. Here the gaps add up to 4.5 seconds, sixteen of 0.25 and one of 0.5, while the receipt
    // says 2600 milliseconds. Changing a gap does not change any reported duration.
    Recording r(run, 787100000);
    // Three files, two of them an Invoice March of 48000 bytes in different folders; the streamed
    // answer calls one of these a second copy. The count 3 is also written out in Discovered, in
    // the step's result and in the answers, so a file added here means changing those too.
    FilesFound found = FilesFound::listWithTotal(
        { { QStringLiteral("/home/ada/Documents/Invoices/Invoice March.pdf"), 48000, std::nullopt, false },
          { QStringLiteral("/home/ada/Documents/Invoices/Invoice April.pdf"), 51200, std::nullopt, false },
          { QStringLiteral("/home/ada/Downloads/Invoice March (1).pdf"), 48000, std::nullopt, false } });
    // Discovered gives a total of 3 but names two files, so the total cannot be taken from the
    // names. The number 0 in PlanStep, StepStarted, StepFinished and ResultCard is the same step
    // and ties them together. The pieces of the answer carry their own spaces, because they are
    // joined as they stand.
    r.add(Lane::intake, RunStarted { QStringLiteral("find my invoices from March") }, 0)
        .add(Lane::intake, PhaseEntered { Phase::intake })
        .add(Lane::router,
             Decided { fixtureDecision("needs_web", "no", 1.0, DecisionRecord::Source::rule, 40) })
        .add(Lane::router,
             Decided { fixtureDecision("intent", "find_files", 0.8, DecisionRecord::Source::model, 1250) })
        .add(Lane::router,
             Understood { { Chip { QStringLiteral("Looking for"), QStringLiteral("invoices") },
                            Chip { QStringLiteral("From"), QStringLiteral("March") },
                            Chip { QStringLiteral("Works in"), QStringLiteral("Home"), true } } })
        .add(Lane::discovery, PhaseEntered { Phase::discover })
        .add(Lane::discovery,
             Discovered { 3, { QStringLiteral("Invoice March.pdf"), QStringLiteral("Invoice April.pdf") } })
        .add(Lane::planner, PhaseEntered { Phase::plan })
        .add(Lane::planner,
             PlanProposed { QStringLiteral("Search the home folder."),
                            { PlanStep { 0, QStringLiteral("find_files"), QStringLiteral("files"),
                                         QStringLiteral("Find invoices from March"), RiskTier::read } } })
        .add(Lane::binder, PhaseEntered { Phase::act })
        .add(Lane::binder,
             StepStarted { 0, QStringLiteral("find_files"), QStringLiteral("Looking for invoices"),
                           RiskTier::read })
        .add(Lane::binder, StepFinished { 0, true, QStringLiteral("Found 3 files."), {}, 420 }, 0.5)
        .add(Lane::binder, ResultCard { 0, RichResult::files(found) })
        .add(Lane::composer, PhaseEntered { Phase::compose })
        .add(Lane::composer, AnswerDelta { QStringLiteral("I found 3 invoices from March; ") })
        .add(Lane::composer, AnswerDelta { QStringLiteral("one of them is a second copy in Downloads.") })
        .add(Lane::composer, PhaseEntered { Phase::done })
        .add(Lane::composer,
             RunFinished { fixtureReceipt(Outcome::answered, QStringLiteral("I found 3 invoices from March."),
                                          {}, false, 1, 1, 2600, 0) });
    return r;
}

// Screenshots moved to the Trash after a question, then put back.
Recording removal()
{
    using namespace engineEvent;
    const QUuid run = fixtureId('A', 102);
    Recording r(run, 787200000);
    // This one list goes into the approval request, the finished step, the receipt and the undo,
    // so the ids and paths agree in all four places.
    QList<Change> trashed;
    // Gives ids ending in C101 to C107 and names from 2026-03-01 to 2026-03-07. The zero before %1
    // is fixed text, so this pattern works up to 9; a tenth picture would be named 2026-03-010.
    // The 7 is repeated in the request's title, the plan, the progress events and the answers.
    for (int i = 1; i <= 7; ++i) {
        Change change = fixtureChange(100 + i, Change::Kind::trashed,
                                      QStringLiteral("/home/ada/Desktop/Screenshot 2026-03-0%1.png").arg(i),
                                      QStringLiteral("Moved Screenshot 2026-03-0%1.png to the Trash").arg(i));
        // A different size for each file, from 1210000 to 1270000, so that a mixed-up order would
        // show.
        change.bytes = 1200000 + 10000 * i;
        trashed.append(change);
    }
    ApprovalRequest ask;
    // The answer to the question is matched by this id: ApprovalResolved repeats it below.
    ask.id = fixtureId('B', 102);
    ask.tier = RiskTier::destructive;
    ask.title = QStringLiteral("Move 7 screenshots to the Trash?");
    ask.changes = trashed;
    ask.confirmLabel = QStringLiteral("Move to Trash");
    ask.undoable = true;
    // The index of the plan step that waits for the answer, here trash_items, and not a count of
    // steps.
    ask.step = 1;
    // The order matters: step 0 only reads and runs before the question, then the run enters the
    // gate phase, and step 1 starts after the approval, which comes two seconds after the request.
    // The act phase is therefore entered twice in this run, once on each side of the gate.
    r.add(Lane::intake, RunStarted { QStringLiteral("move the old screenshots on my desktop to the Trash") },
          0)
        .add(Lane::intake, PhaseEntered { Phase::intake })
        .add(Lane::router,
             Decided { fixtureDecision("intent", "organize_files", 0.9, DecisionRecord::Source::rule, 30) })
        .add(Lane::router,
             Decided { fixtureDecision("file_act", "set_aside", 0.85, DecisionRecord::Source::model, 900) })
        .add(Lane::router,
             Decided { fixtureDecision("approval", "ask first", 1.0, DecisionRecord::Source::rule, 2) })
        .add(Lane::discovery, PhaseEntered { Phase::discover })
        .add(Lane::discovery, Discovered { 7, { QStringLiteral("Screenshot 2026-03-01.png") } })
        .add(Lane::planner, PhaseEntered { Phase::plan })
        .add(Lane::planner,
             PlanProposed {
                 QStringLiteral("Find the screenshots, then move them to the Trash."),
                 { PlanStep { 0, QStringLiteral("find_files"), QStringLiteral("files"),
                              QStringLiteral("Find screenshots on the Desktop"), RiskTier::read },
                   PlanStep { 1, QStringLiteral("trash_items"), QStringLiteral("files"),
                              QStringLiteral("Move 7 screenshots to the Trash"), RiskTier::destructive } } })
        .add(Lane::binder, PhaseEntered { Phase::act })
        .add(Lane::binder,
             StepStarted { 0, QStringLiteral("find_files"), QStringLiteral("Looking on the Desktop"),
                           RiskTier::read })
        .add(Lane::binder, StepFinished { 0, true, QStringLiteral("Found 7 screenshots."), {}, 300 })
        .add(Lane::gate, PhaseEntered { Phase::gate })
        .add(Lane::gate, ApprovalRequested { ask })
        .add(Lane::gate, ApprovalResolved { ask.id, true }, 2.0)
        .add(Lane::binder, PhaseEntered { Phase::act })
        .add(Lane::binder,
             StepStarted { 1, QStringLiteral("trash_items"),
                           QStringLiteral("Move 7 screenshots to the Trash"), RiskTier::destructive });
    // The chain stops here because a loop cannot stand inside it; r goes on with the same clock
    // and numbering. Progress counts from 1 to 7, so the last event already says 7 of 7 before
    // StepFinished arrives.
    for (int done = 1; done <= 7; ++done)
        r.add(Lane::binder, StepProgress { 1, done, 7 }, 0.4);
    // Undone comes 30 seconds after RunFinished, so the receipt is not the last event of this run.
    // A player that stops reading at the receipt would miss the undo.
    r.add(Lane::binder,
          StepFinished { 1, true, QStringLiteral("Moved 7 screenshots to the Trash."), trashed, 2900 })
        .add(Lane::verifier, PhaseEntered { Phase::verify })
        .add(Lane::verifier, Verified { QStringLiteral("The 7 screenshots are in the Trash"), true })
        .add(Lane::composer, PhaseEntered { Phase::compose })
        .add(Lane::composer, AnswerDelta { QStringLiteral("The 7 screenshots are in the Trash.") })
        .add(Lane::composer, PhaseEntered { Phase::done })
        .add(Lane::composer,
             RunFinished { fixtureReceipt(Outcome::completed,
                                          QStringLiteral("The 7 screenshots are in the Trash."), trashed,
                                          true, 2, 1, 6100, 0) })
        .add(Lane::binder, Undone { trashed }, 30);
    return r;
}

// Writes the setting into both the path and the item, but the value into the item alone. For
// "appearance" and "dark" the path is system:setting:appearance and the item ends in
// appearance=dark. Two changes of one setting thus share a path and differ in their items.
Change settingFixtureChange(int number, const char *setting, const char *value, const QString &summary)
{
    Change change = fixtureChange(number, Change::Kind::setting,
                                  QStringLiteral("system:setting:") + QString::fromUtf8(setting), summary);
    change.item = ItemReference { QStringLiteral("system"), QStringLiteral("setting"),
                                  QString::fromUtf8(setting) + u'=' + QString::fromUtf8(value) };
    return change;
}

// Two settings changed, then put back.
Recording settingsPutBack()
{
    using namespace engineEvent;
    const QUuid run = fixtureId('A', 103);
    Recording r(run, 787300000);
    const Change dark
        = settingFixtureChange(201, "appearance", "dark", QStringLiteral("Turned on Dark Mode"));
    const Change volume = settingFixtureChange(202, "volume", "0.3", QStringLiteral("Set the volume to 30%"));
    // The putting back is recorded as new changes with the old values, but under the same numbers,
    // 201 and 202, as the changes they reverse. The shared ids are what pairs light with dark and
    // loud with volume; new numbers would make them look like unrelated changes.
    const Change light
        = settingFixtureChange(201, "appearance", "light", QStringLiteral("Appearance is Light again."));
    const Change loud
        = settingFixtureChange(202, "volume", "0.7", QStringLiteral("The volume is back at 70%."));
    SettingsChanged changed;
    // In each row the new value comes before the one it replaced: Dark, then Light. The volume row
    // also has both as numbers, 0.3 and 0.7, which must agree with the texts 30% and 70%. The
    // appearance row has no numbers and leaves those fields at their defaults.
    changed.rows
        = { { MacSetting::appearance, QStringLiteral("Dark"), QStringLiteral("Light") },
            { MacSetting::volume, QStringLiteral("30%"), QStringLiteral("70%"), 0.3, std::nullopt, 0.7 } };
    // Both steps use the tool change_setting, so the step number is what tells their events apart.
    // One card, under step 1, shows both rows, and each StepFinished carries just its own change.
    // Undone follows the receipt by 20 seconds and carries light and loud, not the changes listed
    // in the receipt.
    r.add(Lane::intake, RunStarted { QStringLiteral("turn on dark mode and turn the sound down") }, 0)
        .add(Lane::router,
             Decided { fixtureDecision("intent", "change_setting", 0.95, DecisionRecord::Source::rule, 20) })
        .add(Lane::planner, PhaseEntered { Phase::plan })
        .add(Lane::planner,
             PlanProposed {
                 QStringLiteral("Change two settings."),
                 { PlanStep { 0, QStringLiteral("change_setting"), QStringLiteral("system"),
                              QStringLiteral("Turn on Dark Mode"), RiskTier::reversibleWrite },
                   PlanStep { 1, QStringLiteral("change_setting"), QStringLiteral("system"),
                              QStringLiteral("Set the volume to 30%"), RiskTier::reversibleWrite } } })
        .add(Lane::binder, PhaseEntered { Phase::act })
        .add(Lane::binder,
             StepStarted { 0, QStringLiteral("change_setting"), QStringLiteral("Turning on Dark Mode"),
                           RiskTier::reversibleWrite })
        .add(Lane::binder, StepFinished { 0, true, QStringLiteral("Dark Mode is on."), { dark }, 200 })
        .add(Lane::binder,
             StepStarted { 1, QStringLiteral("change_setting"), QStringLiteral("Setting the volume"),
                           RiskTier::reversibleWrite })
        .add(Lane::binder, StepFinished { 1, true, QStringLiteral("The volume is at 30%."), { volume }, 150 })
        .add(Lane::binder, ResultCard { 1, RichResult::settings(changed) })
        .add(Lane::composer, PhaseEntered { Phase::compose })
        .add(Lane::composer, AnswerDelta { QStringLiteral("Dark Mode is on and the volume is at 30%.") })
        .add(Lane::composer, PhaseEntered { Phase::done })
        .add(Lane::composer,
             RunFinished { fixtureReceipt(Outcome::completed,
                                          QStringLiteral("Dark Mode is on and the volume is at 30%."),
                                          { dark, volume }, true, 2, 1, 1400, 0) })
        .add(Lane::binder, Undone { { light, loud } }, 20);
    return r;
}

// Balance the Load: background tasks lowered, two apps quit.
Recording balance()
{
    using namespace engineEvent;
    const QUuid run = fixtureId('A', 104);
    Recording r(run, 787400000);
    // One change stands for all three lowered tasks. Its item lists their names joined by commas,
    // the same names as in balanced.moved below, so a task added to one belongs in the other and
    // in the summary's count.
    Change marker = fixtureChange(301, Change::Kind::setting, QStringLiteral("system:balance"),
                                  QStringLiteral("Lowered the priority of 3 background tasks"));
    marker.item = ItemReference { QStringLiteral("system"), QStringLiteral("balance"),
                                  QStringLiteral("tracker-miner-fs-3,baloo_file,packagekitd") };
    // The path is the app's desktop file. Its name without the ending is the id used for the same
    // app in balanced.quit, org.gnome.Evolution here.
    Change mail = fixtureChange(302, Change::Kind::quit,
                                QStringLiteral("/usr/share/applications/org.gnome.Evolution.desktop"),
                                QStringLiteral("Quit Evolution"));
    Change notes
        = fixtureChange(303, Change::Kind::quit,
                        QStringLiteral("/usr/share/applications/org.gnome.gitlab.cheywood.Iotas.desktop"),
                        QStringLiteral("Quit Iotas"));
    LoadBalanced balanced;
    // The second number is the share of the processor in use: 0.92 is the 92% that the result of
    // step 0 reports. The large numbers need the ULL ending's 64 bits, since they do not fit in
    // 32.
    balanced.before = { 0.8, 0.92, 14000000000ULL, 16000000000ULL, VitalsSnapshot::Pressure::warning };
    balanced.after = { 0.8, 0.41, 11000000000ULL, 16000000000ULL, VitalsSnapshot::Pressure::normal };
    balanced.moved
        = { { QStringLiteral("tracker-miner-fs-3"), 1, 48.0, std::nullopt,
              QStringLiteral("/usr/libexec/tracker-miner-fs-3") },
            { QStringLiteral("baloo_file"), 1, 22.5, std::nullopt, QStringLiteral("/usr/bin/baloo_file") },
            { QStringLiteral("packagekitd"), 1, 12.0, std::nullopt,
              QStringLiteral("/usr/libexec/packagekitd") } };
    balanced.quit
        = { { QStringLiteral("Evolution"), QStringLiteral("org.gnome.Evolution"), 900000000ULL, 95.0 },
            { QStringLiteral("Iotas"), QStringLiteral("org.gnome.gitlab.cheywood.Iotas"), 300000000ULL,
              240.0 } };
    balanced.score = LoadBalanced::Scores { 58, 81 };
    // This run goes from act straight to done, without a compose phase or streamed text, so its
    // answer is found in the receipt alone. The receipt shows no model calls and empty usage. It
    // passes false for undoable along with a set that holds just the marker's id, leaving out the
    // two apps that were quit.
    r.add(Lane::intake, RunStarted { QStringLiteral("balance the load") }, 0)
        .add(Lane::router,
             Decided { fixtureDecision("intent", "mac_status", 0.97, DecisionRecord::Source::rule, 12) })
        .add(Lane::planner, PhaseEntered { Phase::plan })
        .add(Lane::planner,
             PlanProposed { QStringLiteral("Ease the load on this computer."),
                            { PlanStep { 0, QStringLiteral("mac_status"), QStringLiteral("system"),
                                         QStringLiteral("Read how busy this computer is"), RiskTier::read },
                              PlanStep { 1, QStringLiteral("balance_load"), QStringLiteral("system"),
                                         QStringLiteral("Balance the load"), RiskTier::reversibleWrite } } })
        .add(Lane::binder, PhaseEntered { Phase::act })
        .add(Lane::binder,
             StepStarted { 0, QStringLiteral("mac_status"), QStringLiteral("Reading the load"),
                           RiskTier::read })
        .add(Lane::binder, StepFinished { 0, true, QStringLiteral("The processor is 92% busy."), {}, 900 })
        .add(Lane::binder,
             StepStarted { 1, QStringLiteral("balance_load"), QStringLiteral("Balancing the load"),
                           RiskTier::reversibleWrite })
        .add(Lane::binder,
             StepFinished {
                 1, true, QStringLiteral("Lowered 3 tasks and quit 2 apps."), { marker, mail, notes }, 5200 },
             5.2)
        .add(Lane::binder, ResultCard { 1, RichResult::balance(balanced) })
        .add(Lane::composer, PhaseEntered { Phase::done })
        .add(Lane::composer,
             RunFinished { Receipt(Outcome::completed, QStringLiteral("The load is lighter."),
                                   { marker, mail, notes }, false, QSet<QUuid> { marker.id }, 2, 0,
                                   ModelUsage {}, 6300, 0, {}, std::nullopt) });
    return r;
}

// A web answer with its sources and an offer to search further.
Recording webAnswer()
{
    using namespace engineEvent;
    const QUuid run = fixtureId('A', 105);
    Recording r(run, 787500000);
    // The request as it stands before any reply, with no status set. It is also the base for the
    // two entries below, so a field set here reaches them unless they replace it.
    LedgerEntry pending;
    pending.id = fixtureId('E', 501);
    // Two seconds after the run's start, which is exactly when this entry's event is stamped:
    // eight gaps of 0.25 come before it. Adding an event or changing a gap ahead of it would make
    // the two times differ.
    pending.at = QDateTime::fromSecsSinceEpoch(787500002, Qt::UTC);
    pending.purpose = LedgerEntry::Purpose::facts;
    pending.host = QStringLiteral("en.wikipedia.org");
    pending.url = QStringLiteral("https://en.wikipedia.org/w/api.php");
    pending.method = QStringLiteral("GET");
    pending.query = QStringLiteral("Lisbon population");
    pending.run = run;
    // The same request once its reply is in. It keeps the id ending in E501, so it is an update of
    // the pending entry and not another request.
    LedgerEntry result = pending;
    result.status = 200;
    result.bytesReceived = 18400;
    // Copied from pending and not from result, so it does not take over the 18400 bytes. It has
    // its own id, and the query is cleared because this page is fetched without one.
    LedgerEntry second = pending;
    second.id = fixtureId('E', 502);
    second.host = QStringLiteral("www.ine.pt");
    second.url = QStringLiteral("https://www.ine.pt/xportal/xmain");
    second.query.reset();
    second.status = 200;
    // Goes into the receipt at the end of the run. The offer holds a label, the request it stands
    // for and a query, the same query as the first ledger entry's; its fields are filled by
    // position, so the empty ones have to stay in place.
    TurnContext context;
    context.request = QStringLiteral("how many people live in Lisbon");
    context.run = run;
    context.subject = QStringLiteral("Lisbon");
    context.offer = ReplyOffer { QStringLiteral("Search the web for more"),
                                 QStringLiteral("search the web for Lisbon's population"),
                                 std::nullopt,
                                 std::nullopt,
                                 QStringLiteral("Lisbon population"),
                                 std::nullopt };
    const QList<SourceLink> sources { { QStringLiteral("Lisbon"),
                                        QStringLiteral("https://en.wikipedia.org/wiki/Lisbon"),
                                        QStringLiteral("Wikipedia") } };
    // There are three Egress events but the receipt counts 2, because the first two share an id.
    // The last but one piece of the answer ends in a line break, which puts the source on a line
    // of its own. The receipt's answer is shorter than the streamed text, so the two can be told
    // apart.
    r.add(Lane::intake, RunStarted { QStringLiteral("how many people live in Lisbon") }, 0)
        .add(Lane::router,
             Decided { fixtureDecision("intent", "web_research", 0.92, DecisionRecord::Source::model, 1100) })
        .add(Lane::router,
             Decided { fixtureDecision("needs_web", "yes", 1.0, DecisionRecord::Source::rule, 30) })
        .add(Lane::router,
             Decided { fixtureDecision("web_source", "facts", 0.9, DecisionRecord::Source::rule, 20) })
        .add(Lane::planner, PhaseEntered { Phase::plan })
        .add(Lane::planner,
             PlanProposed {
                 QStringLiteral("Look it up."),
                 { PlanStep { 0, QStringLiteral("web_search"), QStringLiteral("web"),
                              QStringLiteral("Search the web for Lisbon's population"), RiskTier::outward },
                   PlanStep { 1, QStringLiteral("read_page"), QStringLiteral("web"),
                              QStringLiteral("Read the statistics office's page"), RiskTier::outward } } })
        .add(Lane::binder, PhaseEntered { Phase::act })
        .add(Lane::binder,
             StepStarted { 0, QStringLiteral("web_search"), QStringLiteral("Searching the web"),
                           RiskTier::outward })
        .add(Lane::door, Egress { pending })
        .add(Lane::door, Egress { result }, 0.6)
        .add(Lane::binder, StepFinished { 0, true, QStringLiteral("Found the article on Lisbon."), {}, 900 })
        .add(Lane::binder,
             StepStarted { 1, QStringLiteral("read_page"), QStringLiteral("Reading ine.pt"),
                           RiskTier::outward })
        .add(Lane::door, Egress { second }, 0.5)
        .add(Lane::binder, StepFinished { 1, true, QStringLiteral("Read the 2021 census figures."), {}, 700 })
        .add(Lane::door,
             DoorRefused { QStringLiteral("no-trackers"),
                           QStringLiteral("A tracking script on ine.pt was not loaded.") })
        .add(Lane::composer, PhaseEntered { Phase::compose })
        .add(Lane::composer,
             AnswerDelta { QStringLiteral("About 545,000 people live in the city of Lisbon, ") })
        .add(Lane::composer,
             AnswerDelta { QStringLiteral("and about 2.9 million in its metropolitan area.\n") })
        .add(Lane::composer, AnswerDelta { QStringLiteral("Source: https://en.wikipedia.org/wiki/Lisbon") })
        .add(Lane::composer, PhaseEntered { Phase::done })
        .add(Lane::composer,
             RunFinished { fixtureReceipt(Outcome::answered,
                                          QStringLiteral("About 545,000 people live in the city of Lisbon."),
                                          {}, false, 2, 1, 3400, 2, sources, context) });
    return r;
}

// A run whose stream ends without a receipt.
Recording withoutReceipt()
{
    using namespace engineEvent;
    const QUuid run = fixtureId('A', 107);
    Recording r(run, 787700000);
    // Ends on StepStarted, one second after the start, so step 0 has no result either. Any event
    // added after it has to keep RunFinished out, or the run no longer shows this case.
    r.add(Lane::intake, RunStarted { QStringLiteral("make a folder for the tax papers") }, 0)
        .add(Lane::planner, PhaseEntered { Phase::plan })
        .add(Lane::planner,
             PlanProposed { QStringLiteral("Make the folder."),
                            { PlanStep { 0, QStringLiteral("make_folder"), QStringLiteral("files"),
                                         QStringLiteral("Make the folder Taxes in Documents"),
                                         RiskTier::reversibleWrite } } })
        .add(Lane::binder, PhaseEntered { Phase::act })
        .add(Lane::binder,
             StepStarted { 0, QStringLiteral("make_folder"), QStringLiteral("Making the folder Taxes"),
                           RiskTier::reversibleWrite });
    return r;
}

// A long answer streamed in 19,990 pieces: 20,000 events in all.
Recording longAnswer()
{
    using namespace engineEvent;
    const QUuid run = fixtureId('A', 108);
    Recording r(run, 787800000);
    // These seven events, the 19,990 pieces and the three after the loop make the 20,000, numbered
    // 0 to 19999. Adding or removing an event here means changing the loop's count to keep the
    // total.
    r.add(Lane::intake, RunStarted { QStringLiteral("tell me the story of the Lisbon earthquake") }, 0)
        .add(Lane::intake, PhaseEntered { Phase::intake })
        .add(Lane::router,
             Decided { fixtureDecision("intent", "chat", 0.88, DecisionRecord::Source::model, 700) })
        .add(Lane::planner, PhaseEntered { Phase::plan })
        .add(Lane::planner, PlanProposed { QStringLiteral("Answer from what is known."), {} })
        .add(Lane::composer, PhaseEntered { Phase::compose })
        .add(Lane::composer, ModelCallStarted { QStringLiteral("answer"), 300 });
    // The text ends in a space, so split gives the twelve words and one blank piece after them.
    const QStringList words
        = QStringLiteral("On the morning of 1 November 1755 the ground shook under Lisbon ").split(u' ');
    // Taking the remainder by size less one, 12, leaves out the blank piece and starts the
    // sentence again after Lisbon: i = 11 gives Lisbon and i = 12 gives On. The last, i = 19989,
    // gives shook, so the text stops in mid-sentence. At 0.005 seconds each, the pieces take 99.95
    // seconds, close to the 100000 milliseconds reported for the model call.
    for (int i = 0; i < 19990; ++i)
        r.add(Lane::composer, AnswerDelta { words[i % (words.size() - 1)] + u' ' }, 0.005);
    r.add(Lane::composer, ModelCallFinished { QStringLiteral("answer"), 19990, 100000 })
        .add(Lane::composer, PhaseEntered { Phase::done })
        .add(Lane::composer,
             RunFinished { fixtureReceipt(Outcome::answered, QStringLiteral("The story of the earthquake."),
                                          {}, false, 0, 1, 101000, 0) });
    return r;
}

} // namespace

// Returns 0 when every run was written, 1 when a write failed and 2 when the arguments are wrong,
// so a script can tell the last two apart.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: orvane-run-fixtures FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // All the runs are built in memory, the long one included, before the first file is touched.
    // The names are the files that readers of the folder open, so renaming one here means renaming
    // it there.
    const std::pair<const char *, Recording> runs[] = {
        { "files-found.jsonl", filesFound() },
        { "removal.jsonl", removal() },
        { "settings-put-back.jsonl", settingsPutBack() },
        { "balance.jsonl", balance() },
        { "web-answer.jsonl", webAnswer() },
        { "without-receipt.jsonl", withoutReceipt() },
        { "long-answer.jsonl", longAnswer() },
    };
    // Stops at the first failure, which write has already reported. The files before it are new by
    // then, while those after it are left as they were, so after a 1 the folder can hold a mix of
    // old and new runs.
    for (const auto &[name, recording] : runs)
        if (!recording.write(folder.filePath(QString::fromLatin1(name))))
            return 1;
    return 0;
}
