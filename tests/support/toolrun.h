#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// What a command-line program printed and how it ended; exitCode stays -1 when it
// crashed or did not end within a minute and a half.
struct ToolRun
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;

    QJsonDocument json() const { return QJsonDocument::fromJson(out); }
    QStringList errorLines() const { return QString::fromUtf8(err).split(u'\n', Qt::SkipEmptyParts); }
};

// How runTool waits for the program: blocked, or turning this thread's event loop, for
// a test whose server lives in this thread and must answer while the program runs.
enum class ToolWait { Blocking, EventLoop };

// This process's environment with the user-interface language `language` and American
// formats, so that what a program prints does not hang on the caller's locale.
QProcessEnvironment toolEnvironment(const QString &language = QStringLiteral("en_US"));

ToolRun runTool(const QString &program, const QStringList &arguments,
                const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
                ToolWait wait = ToolWait::Blocking);

// Writes a fixture file for a program to read: the path, or empty when it cannot be written.
QString writeFixtureFile(const QString &path, const QByteArray &bytes);

// A file's bytes, as a program left it: empty when it cannot be read.
QByteArray readFixtureFile(const QString &path);

// Makes a FIFO at `path` that nothing writes to, and a symbolic link to it at
// `linkPath`: files that are not regular, which a reader opening them the usual way
// waits on. False when either cannot be made.
bool makeFifoWithLink(const QString &path, const QString &linkPath);
