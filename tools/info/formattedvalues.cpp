#include "formattedvalues.h"

#include <zentrin/fieldformatter.h>

#include <QJsonValue>

using namespace Qt::StringLiterals;

QString formattedValue(const Zentrin::Field &field)
{
    // Made at the first field, after the command line has set the default locale; its
    // ICU formatters then serve every pass of the run.
    static const Zentrin::FieldFormatter formatter;
    return formatter.text(field);
}

void addValueMembers(QJsonObject &object, const Zentrin::Field &field, const QString &formatted)
{
    const QJsonValue raw = field.rawValue();
    object.insert(u"rawValue"_s, raw.isUndefined() ? QJsonValue(QJsonValue::Null) : raw);
    object.insert(u"formattedValue"_s, formatted);
}
