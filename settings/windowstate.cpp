/*
 * Maps a WindowState to and from a flat string map stored under the group "Window". The geometry
 * is written only when it is valid, and on reading it is accepted only when all four numbers pass
 * the range checks; otherwise it becomes an empty QRect. The tab name is kept only when it looks
 * like an object name.
 */
#include "settings/windowstate.h"

namespace {

const QString xKey = QStringLiteral("x");
const QString yKey = QStringLiteral("y");
const QString widthKey = QStringLiteral("width");
const QString heightKey = QStringLiteral("height");
const QString maximizedKey = QStringLiteral("maximized");
const QString tabKey = QStringLiteral("tab");
// Larger than any screen: a value beyond it was not written by the program.
constexpr int kMaxExtent = 100000;

// Positions may be negative (a screen left of or above the primary one).
bool signedValue(const QString& text, int* out)
{
    bool ok = false;
    // Base 10, so text such as "0x10" is rejected rather than read as hex.
    const int value = text.toInt(&ok, 10);
    if (!ok || value < -kMaxExtent || value > kMaxExtent)
        return false;
    *out = value;
    return true;
}

} // namespace

QString WindowState::groupName() const
{
    return QStringLiteral("Window");
}

QMap<QString, QString> WindowState::toMap() const
{
    QMap<QString, QString> map;
    // An invalid rectangle (width or height below 1) writes no position keys, so fromMap reads it
    // back as invalid.
    if (geometry.isValid()) {
        map.insert(xKey, QString::number(geometry.x()));
        map.insert(yKey, QString::number(geometry.y()));
        map.insert(widthKey, QString::number(geometry.width()));
        map.insert(heightKey, QString::number(geometry.height()));
    }
    map.insert(maximizedKey, maximized ? QStringLiteral("1") : QStringLiteral("0"));
    if (!tab.isEmpty())
        map.insert(tabKey, tab);
    return map;
}

void WindowState::fromMap(const QMap<QString, QString>& map)
{
    int x = 0;
    int y = 0;
    const uint32_t width = decimalValue(map.value(widthKey), 0);
    const uint32_t height = decimalValue(map.value(heightKey), 0);
    // All four values must pass together; if a single one is missing or out of range, the whole
    // rectangle is dropped instead of being partly restored.
    if (signedValue(map.value(xKey), &x) && signedValue(map.value(yKey), &y) && width > 0 &&
        height > 0 && width <= uint32_t(kMaxExtent) && height <= uint32_t(kMaxExtent))
        geometry = QRect(x, y, int(width), int(height));
    else
        geometry = QRect();
    maximized = decimalValue(map.value(maximizedKey), 0) != 0;
    // An object name: letters, digits and underscores only.
    const QString name = map.value(tabKey);
    // Cleared first, so a rejected or absent name leaves no tab. An empty name passes the test and
    // also leaves the tab empty.
    tab.clear();
    // The name may be at most 64 characters. A single character outside letters, digits and
    // underscore rejects it.
    if (name.size() <= 64 && !name.contains(QRegExp(QStringLiteral("[^A-Za-z0-9_]"))))
        tab = name;
}
