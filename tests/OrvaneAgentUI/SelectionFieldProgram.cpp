// A small program with one text field whose words are partly selected and which holds the focus, for
// the test that reads another application's selection. `--password` makes the field a password field.
// It says "shown" on its standard output once the window is up.
#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The name the accessibility bus gives the application.
    QApplication::setApplicationName(QStringLiteral("Selection Field"));
    const bool password = app.arguments().contains(QStringLiteral("--password"));

    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *other = new QLineEdit(QStringLiteral("not this one"), &window);
    auto *field = new QLineEdit(QStringLiteral("keep  the chosen words   out"), &window);
    if (password)
        field->setEchoMode(QLineEdit::Password);
    layout->addWidget(other);
    layout->addWidget(field);
    window.show();
    window.activateWindow();
    field->setFocus();
    // "  the chosen words" and the spaces after it: the reader trims them.
    field->setSelection(4, 21);
    QTimer::singleShot(200, &window, [] {
        std::puts("shown");
        std::fflush(stdout);
    });
    return QApplication::exec();
}
