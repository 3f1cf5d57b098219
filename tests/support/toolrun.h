#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// What a command-line program printed and how it ended; exitCode stays -1 when it
// crashed or did not end within a minute.
struct ToolRun
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;

    QJsonDocument json() const { return QJsonDocument::fromJson(out); }
    QStringList errorLines() const { return QString::fromUtf8(err).split(u'\n', Qt::SkipEmptyParts); }
};

ToolRun runTool(const QString &program, const QStringList &arguments,
                const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());

// Writes a fixture file for a program to read: the path, or empty when it cannot be written.
QString writeFixtureFile(const QString &path, const QByteArray &bytes);
