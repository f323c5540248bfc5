// A small program with text fields whose words are partly selected, one of which holds the focus, for
// the tests that read another application's selection. `--password` makes that field a password field.
// `--crowded` puts a list of 2,100 rows before it and two more fields ("alpha words", "beta words")
// deeper than the rows, where no search bounded to 2,000 elements reaches them. It says "shown" on its
// standard output once the window is up, and "done" after each command it reads from its standard input:
// "focus alpha", "focus beta", "focus field" (the first field, its words selected again), and "quietly
// drop beta" (beta goes and the first field takes the focus, neither told to the accessibility bus).
#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <unistd.h>

namespace {

void say(const char *line)
{
    std::puts(line);
    std::fflush(stdout);
}

void focusAll(QLineEdit *field)
{
    field->setFocus();
    field->selectAll();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The name the accessibility bus gives the application.
    QApplication::setApplicationName(QStringLiteral("Selection Field"));
    const bool password = app.arguments().contains(QStringLiteral("--password"));
    const bool crowded = app.arguments().contains(QStringLiteral("--crowded"));

    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    if (crowded) {
        auto *rows = new QListWidget(&window);
        for (int i = 0; i < 2100; ++i)
            rows->addItem(QString::number(i));
        layout->addWidget(rows);
    }
    auto *other = new QLineEdit(QStringLiteral("not this one"), &window);
    auto *field = new QLineEdit(QStringLiteral("keep  the chosen words   out"), &window);
    if (password)
        field->setEchoMode(QLineEdit::Password);
    layout->addWidget(other);
    layout->addWidget(field);
    QPointer<QLineEdit> alpha;
    QPointer<QLineEdit> beta;
    if (crowded) {
        auto *outer = new QGroupBox(&window);
        auto *inner = new QGroupBox(outer);
        (new QVBoxLayout(outer))->addWidget(inner);
        auto *deep = new QVBoxLayout(inner);
        alpha = new QLineEdit(QStringLiteral("alpha words"), inner);
        beta = new QLineEdit(QStringLiteral("beta words"), inner);
        deep->addWidget(alpha);
        deep->addWidget(beta);
        layout->addWidget(outer);
    }
    // "  the chosen words" and the spaces after it: the reader trims them.
    const auto chooseField = [field] {
        field->setFocus();
        field->setSelection(4, 21);
    };
    window.show();
    window.activateWindow();
    chooseField();
    QTimer::singleShot(200, &window, [] { say("shown"); });

    QSocketNotifier commands(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&commands, &QSocketNotifier::activated, &window, [&] {
        char buffer[256];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            commands.setEnabled(false);
            return;
        }
        pending.append(buffer, got);
        qsizetype end = 0;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QByteArray command = pending.left(end).trimmed();
            pending.remove(0, end + 1);
            if (command == "focus alpha" && alpha)
                focusAll(alpha);
            else if (command == "focus beta" && beta)
                focusAll(beta);
            else if (command == "focus field")
                chooseField();
            else if (command == "quietly drop beta") {
                // An application that does not say what took the focus, nor that a field went.
                const QAccessible::UpdateHandler before
                    = QAccessible::installUpdateHandler([](QAccessibleEvent *) {});
                delete beta;
                chooseField();
                QAccessible::installUpdateHandler(before);
            }
            say("done");
        }
    });
    return QApplication::exec();
}
