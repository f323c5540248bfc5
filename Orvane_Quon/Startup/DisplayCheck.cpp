#include "Orvane_Quon/Startup/DisplayCheck.h"

#include <QApplication>
#include <QList>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

namespace orvane::quon {

namespace {

// One message Qt logged while the display was being opened, kept until it is known whether it
// matters. The context's strings are literals of the code that logged, so keeping the pointers is safe.
struct HeldMessage {
    QtMsgType type;
    const char *file;
    int line;
    const char *function;
    const char *category;
    QString text;
};

// The message handler is a plain function, so what it needs lives here while the display is opened.
struct OpeningState {
    QtMessageHandler previous = nullptr;
    QByteArray failureSentence;
    QList<HeldMessage> held;
};
OpeningState *opening = nullptr;

void holdOrFail(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtFatalMsg) {
        // Qt aborts right after this handler returns; leave first, with our sentence only.
        std::fputs(opening->failureSentence.constData(), stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    opening->held.append({ type, context.file, context.line, context.function, context.category, text });
}

QString quoted(const QString &value)
{
    return u'"' + value + u'"';
}

} // namespace

DisplayEnvironment DisplayEnvironment::from(const QProcessEnvironment &environment)
{
    return { .platform = environment.value(QStringLiteral("QT_QPA_PLATFORM")),
             .display = environment.value(QStringLiteral("DISPLAY")),
             .waylandDisplay = environment.value(QStringLiteral("WAYLAND_DISPLAY")) };
}

std::optional<QString> missingDisplaySentence(const DisplayEnvironment &environment)
{
    if (!environment.platform.isEmpty() || !environment.display.isEmpty()
        || !environment.waylandDisplay.isEmpty())
        return std::nullopt;
    return QStringLiteral("Orvane Quon needs a graphical display: no X11 or Wayland display was found.");
}

QString unopenedDisplaySentence(const DisplayEnvironment &environment)
{
    if (!environment.platform.isEmpty()) {
        return QStringLiteral("Orvane Quon needs a graphical display: the display platform %1 named by "
                              "QT_QPA_PLATFORM could not be started.")
            .arg(quoted(environment.platform));
    }
    QStringList named;
    if (!environment.display.isEmpty())
        named.append(QStringLiteral("DISPLAY ") + quoted(environment.display));
    if (!environment.waylandDisplay.isEmpty())
        named.append(QStringLiteral("WAYLAND_DISPLAY ") + quoted(environment.waylandDisplay));
    return QStringLiteral("Orvane Quon needs a graphical display: the display named by %1 could not be "
                          "opened.")
        .arg(named.join(QStringLiteral(" or ")));
}

std::unique_ptr<QGuiApplication> openGuiApplication(int &argc, char **argv,
                                                    const DisplayEnvironment &environment)
{
    OpeningState state;
    state.failureSentence = (unopenedDisplaySentence(environment) + u'\n').toLocal8Bit();
    opening = &state;
    state.previous = qInstallMessageHandler(holdOrFail);

    // A widgets application: the menu bar item's tray icon needs one.
    std::unique_ptr<QGuiApplication> application = std::make_unique<QApplication>(argc, argv);

    qInstallMessageHandler(state.previous);
    opening = nullptr;
    for (const HeldMessage &message : std::as_const(state.held)) {
        const QMessageLogContext context(message.file, message.line, message.function, message.category);
        if (state.previous)
            state.previous(message.type, context, message.text);
        else
            qt_message_output(message.type, context, message.text);
    }
    return application;
}

int exitWithSentence(const QString &sentence, int status)
{
    std::fputs((sentence + u'\n').toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    return status;
}

} // namespace orvane::quon
