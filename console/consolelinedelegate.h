// Paints a console line with its value parts in italics, without a rich-text document: only
// the rows on screen are painted, a few times a second, so this stays cheap at any trace rate.
#ifndef BRELVIK_CONSOLE_CONSOLELINEDELEGATE_H
#define BRELVIK_CONSOLE_CONSOLELINEDELEGATE_H

#include <QStyledItemDelegate>

class ConsoleLineDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Width in pixels of a tagged line in `font` (italic parts in its italic form).
    static int lineWidth(const QString& tagged, const QFont& font);
};

#endif
