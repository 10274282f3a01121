// Turns one Markdown file into a PDF with Qt alone: the manual is written in Markdown and
// built with the program, so it needs no TeX. Images named in the Markdown are looked up
// beside the Markdown file (or under --images) and scaled down to the page width.
// Usage: brelvik-mdpdf INPUT.md OUTPUT.pdf [--images DIR] [--title TITLE]
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPair>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>

#include <cstdio>

namespace {

int fail(const QString& text)
{
    std::fprintf(stderr, "brelvik-mdpdf: %s\n", qPrintable(text));
    return 1;
}

struct ImageUse
{
    int position;
    int length;
    QTextImageFormat format;
};

// Loads every image the document names; returns the names that could not be read.
QStringList embedImages(QTextDocument& doc, const QDir& imageDir, qreal maxWidth)
{
    QStringList missing;
    QVector<ImageUse> uses;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.isValid() && f.charFormat().isImageFormat())
                uses.append({f.position(), f.length(), f.charFormat().toImageFormat()});
        }
    }
    for (ImageUse& use : uses) {
        const QString name = use.format.name();
        const QImage image(imageDir.filePath(name));
        if (image.isNull()) {
            missing << name;
            continue;
        }
        doc.addResource(QTextDocument::ImageResource, QUrl(name), image);
        // Screenshots are taken at screen size; shown at most at the text width.
        qreal width = image.width();
        if (width > maxWidth)
            width = maxWidth;
        use.format.setWidth(width);
        use.format.setHeight(width * image.height() / image.width());
        QTextCursor cursor(&doc);
        cursor.setPosition(use.position);
        cursor.setPosition(use.position + use.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(use.format);
    }
    return missing;
}

// The Markdown reader gives code the platform's fixed font, which the offscreen platform
// resolves to a proportional one; code gets a real monospace font instead.
void useMonospaceForCode(QTextDocument& doc)
{
    const QString fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    QTextCharFormat mono;
    mono.setFontFamily(QStringLiteral("DejaVu Sans Mono"));
    QVector<QPair<int, int>> spans;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QTextCharFormat format = f.charFormat();
            if (f.isValid() && (format.fontFixedPitch() || format.fontFamily() == fixed))
                spans.append({f.position(), f.length()});
        }
    }
    for (const auto& span : spans) {
        QTextCursor cursor(&doc);
        cursor.setPosition(span.first);
        cursor.setPosition(span.first + span.second, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(mono);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    // Fonts and images need a GUI application, never a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList all = app.arguments().mid(1);
    QStringList args;
    QString imagesDir;
    QString title;
    for (int i = 0; i < all.size(); ++i) {
        if ((all[i] == "--images" || all[i] == "--title") && i + 1 < all.size()) {
            (all[i] == "--images" ? imagesDir : title) = all[i + 1];
            ++i;
        } else {
            args << all[i];
        }
    }
    if (args.size() != 2)
        return fail("usage: brelvik-mdpdf INPUT.md OUTPUT.pdf [--images DIR] [--title TITLE]");

    QFile in(args[0]);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text))
        return fail(QString("cannot read %1: %2").arg(args[0], in.errorString()));
    const QString markdown = QString::fromUtf8(in.readAll());
    if (imagesDir.isEmpty())
        imagesDir = QFileInfo(args[0]).absolutePath();

    // QTextDocument::print() keeps its own 2 cm margin around the text, so the writer has none.
    QPdfWriter writer(args[1]);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Brelvik HMI"));
    writer.setResolution(150);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));

    QTextDocument doc;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(10);
    doc.setDefaultFont(font);
    doc.setDefaultStyleSheet(QString());
    doc.setMarkdown(markdown, QTextDocument::MarkdownDialectGitHub);
    useMonospaceForCode(doc);
    // Image sizes are in screen pixels (96 per inch) whatever the writer's resolution.
    const qreal textWidthMm = writer.pageLayout().paintRect(QPageLayout::Millimeter).width() - 40;
    const QStringList missing = embedImages(doc, QDir(imagesDir), textWidthMm / 25.4 * 96);
    if (!missing.isEmpty())
        return fail("images not found in " + imagesDir + ": " + missing.join(", "));
    doc.print(&writer);
    if (!QFileInfo(args[1]).isFile() || QFileInfo(args[1]).size() == 0)
        return fail("could not write " + args[1]);
    return 0;
}
