/*
 * Supplies the start texts of the six settings fields and converts between a field and its name,
 * in both directions.
 */
#include "core/window_port.h"

namespace bremlo {

QString defaultFieldText(Field field) {
    switch (field) {
        case Field::Text1:
            return QStringLiteral("10");
        case Field::Text2:
            return QStringLiteral("120");
        case Field::Text3:
            return QStringLiteral("230");
        case Field::Text4:
            return QStringLiteral("1");
        case Field::Text5:
            return QStringLiteral("200");
        case Field::Text6:
            return QStringLiteral("30");
    }
    return {};
}

QString fieldName(Field field) {
    // The enum counts from 0 and the names from 1, so the field with value 2 is "Text3".
    return QStringLiteral("Text%1").arg(static_cast<int>(field) + 1);
}

std::optional<Field> fieldFromName(const QString& name) {
    for (int i = 0; i < 6; ++i) {
        const auto field = static_cast<Field>(i);
        if (name.compare(fieldName(field), Qt::CaseInsensitive) == 0) return field;
    }
    return std::nullopt;
}

}  // namespace bremlo
