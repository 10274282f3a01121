/*
 * Paints each console row by splitting its tagged line into plain and italic runs and drawing them
 * one after another, and measures the same runs to give a line's width. forEachRun serves both
 * paint and lineWidth, so the width measured and the text drawn split the line at the same places.
 * Row height comes from the font alone, so sizeHint never formats a line.
 */
#include "console/consolelinedelegate.h"

#include "console/consolemodel.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

namespace {

// Left margin of the text in a row; lineWidth counts it on both sides.
const int kPadding = 3;

// Calls `part(text, italic)` for each run of a line whose italic runs are between <i> and </i>.
template <typename Part> void forEachRun(const QString& tagged, Part part)
{
    static const QString open = QStringLiteral("<i>");
    static const QString close = QStringLiteral("</i>");
    int pos = 0;
    // Example: "a<i>5</i>b" gives "a" plain, "5" italic and "b" plain; text outside any tag is one
    // plain run.
    while (pos < tagged.size()) {
        const int start = tagged.indexOf(open, pos);
        if (start < 0) {
            part(tagged.midRef(pos), false);
            return;
        }
        if (start > pos)
            part(tagged.midRef(pos, start - pos), false);
        // An <i> with no </i> makes the rest of the line italic, and pos then ends the loop.
        const int end = tagged.indexOf(close, start + open.size());
        const int stop = end < 0 ? tagged.size() : end;
        part(tagged.midRef(start + open.size(), stop - start - open.size()), true);
        pos = end < 0 ? tagged.size() : end + close.size();
    }
}

QFont italicOf(QFont font)
{
    font.setItalic(true);
    return font;
}

} // namespace

void ConsoleLineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const
{
    // The style draws the background, selection and focus with the text cleared, so the runs drawn
    // below are the row's only text.
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    opt.text.clear();
    const QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);

    const QString tagged = index.data(ConsoleModel::TaggedLineRole).toString();
    const QFont plain = opt.font;
    const QFont italic = italicOf(plain);
    const QFontMetrics plainMetrics(plain);
    const QFontMetrics italicMetrics(italic);
    const bool selected = opt.state & QStyle::State_Selected;
    painter->save();
    painter->setPen(opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    const QRect area = opt.rect.adjusted(kPadding, 0, 0, 0);
    // Centres the ascent-to-descent box in the row: a 20-pixel row with ascent 12 and descent 4
    // puts the baseline at top + (20 + 12 - 4) / 2 = top + 14.
    const int baseline =
        area.top() + (area.height() + plainMetrics.ascent() - plainMetrics.descent()) / 2;
    int x = area.left();
    forEachRun(tagged, [&](const QStringRef& run, bool inItalic) {
        // Runs that start past the row's right edge are not drawn.
        if (x > area.right())
            return;
        const QString text = run.toString();
        painter->setFont(inItalic ? italic : plain);
        painter->drawText(x, baseline, text);
        // Each run advances x by its own font's metrics, so a wider italic run does not overlap
        // the run after it.
        x += (inItalic ? italicMetrics : plainMetrics).horizontalAdvance(text);
    });
    painter->restore();
}

QSize ConsoleLineDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // Every line is one text line high; its width is measured only for the rows on screen.
    return QSize(0, QFontMetrics(option.font).height() + 2);
}

// Sums the runs with the same two fonts that paint uses, plus padding on both sides.
int ConsoleLineDelegate::lineWidth(const QString& tagged, const QFont& font)
{
    const QFontMetrics plainMetrics(font);
    const QFontMetrics italicMetrics(italicOf(font));
    int width = 2 * kPadding;
    forEachRun(tagged, [&](const QStringRef& run, bool inItalic) {
        width += (inItalic ? italicMetrics : plainMetrics).horizontalAdvance(run.toString());
    });
    return width;
}
