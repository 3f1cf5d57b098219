#ifndef ZENTRIN_TESTS_MESSAGERECORDER_H
#define ZENTRIN_TESTS_MESSAGERECORDER_H

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Records every message written while it lives, as "<level> <category>: <text>",
// so that a test can compare the exact level, category and text.
class MessageRecorder
{
public:
    MessageRecorder()
        : m_previous(qInstallMessageHandler(&MessageRecorder::record))
    {
        s_current = this;
    }
    ~MessageRecorder()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    MessageRecorder(const MessageRecorder &) = delete;
    MessageRecorder &operator=(const MessageRecorder &) = delete;

    QStringList messages() const { return m_messages; }

    // How a warning of the library's category is recorded.
    static QString libraryWarning(const QString &text) { return QStringLiteral("warning ambrel.pkpass: ") + text; }

private:
    static void record(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        static const char *const levels[] = { "debug", "warning", "critical", "fatal", "info" };
        const QString level = QLatin1String(type >= 0 && type <= QtInfoMsg ? levels[type] : "unknown");
        s_current->m_messages.append(level + u' ' + QLatin1String(context.category ? context.category : "")
                                     + QLatin1String(": ") + text);
    }

    static inline MessageRecorder *s_current = nullptr;
    QtMessageHandler m_previous;
    QStringList m_messages;
};

#endif
