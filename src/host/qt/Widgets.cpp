// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/qt/Widgets.h"

#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <cmath>

namespace host::qt {

using host::ui::FrameStyle;

// Converts the host's colours, fonts, sizes, images and texts to Qt values and paints them in
// three widgets. Surface draws fill and frame, and the image and text widgets run its painting
// first, then draw on top. Text goes through fillDocument into a QTextDocument, which TextWidget
// either paints itself or hands as a clone to a scrolling browser. The widgets keep what they were
// last given, and their setters ask for a repaint. Colours carry red in the lowest byte, so
// 0x0000ff is pure red.
QColor toColor(int32_t rgb) {
    return QColor(rgb & 0xff, (rgb >> 8) & 0xff, (rgb >> 16) & 0xff);
}

namespace {

// A family that stands in for one a form names: what to ask fontconfig for, and how.
struct StandIn {
    QStringList families;
    bool bold = false;
    int stretch = QFont::Unstretched;
};

// Names are compared exactly, so any other spelling, such as "arial", reaches the last return and
// is requested as it stands. Qt tries the listed families in order.
StandIn standInFor(const std::string& family) {
    if (family.empty() || family == "Arial") {
        return {{"Liberation Sans", "Arial", "DejaVu Sans"}};
    }
    if (family == "System") {
        // The system font is a narrow bold face: its captions fill their objects exactly.
        return {{"Liberation Sans", "DejaVu Sans"}, true, 93};
    }
    if (family == "Wide Latin") {
        // No free face is as wide: a heavy serif, widened by the font engine.
        return {{"DejaVu Serif", "Liberation Serif"}, true, 165};
    }
    return {{toQString(family)}};
}

// Points as pixels at 96 dots to the inch (15 twips to the pixel).
int pixelsOfPoints(int points) {
    // 10 points are 13.33 and give 13 pixels; 12 points give exactly 16.
    return static_cast<int>(std::lround(points * 96.0 / 72.0));
}

constexpr int DefaultPoints = 10;

} // namespace

QFont toFont(const host::ui::Font& font) {
    const StandIn standIn = standInFor(font.family);
    QFont f;
    f.setFamilies(standIn.families);
    // Qt takes only sizes above zero here, so a font without a size falls back to the default.
    f.setPixelSize(pixelsOfPoints(font.points > 0 ? font.points : DefaultPoints));
    f.setBold(font.bold || standIn.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    if (standIn.stretch != QFont::Unstretched) {
        f.setStretch(standIn.stretch);
    }
    return f;
}

// Starts from the desktop's palette, so roles not set here keep its colours. Setting all three
// groups means that disabled widgets also show black text rather than a dimmed one.
QPalette formPalette() {
    QPalette palette = QApplication::palette();
    const QColor lightGray(192, 192, 192);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Button, lightGray);
        palette.setColor(group, QPalette::Window, lightGray);
        palette.setColor(group, QPalette::ButtonText, Qt::black);
        palette.setColor(group, QPalette::WindowText, Qt::black);
        palette.setColor(group, QPalette::Text, Qt::black);
    }
    return palette;
}

// Rounds to the nearest pixel: 22 twips (1.47) give 1, 23 twips (1.53) give 2.
int toPixels(int32_t twips) {
    return static_cast<int>(std::lround(twips / static_cast<double>(host::ui::TwipsPerPixel)));
}

// Each value is rounded by itself, so a right edge can differ by a pixel from the rounded sum: x 7
// and w 7 both give 0, while 14 twips give 1.
QRect toPixels(const host::ui::Rect& twips) {
    return QRect(toPixels(twips.x), toPixels(twips.y), toPixels(twips.w), toPixels(twips.h));
}

QString toQString(const std::string& text) {
    // The length is passed along, so a zero byte inside the text does not end it.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string fromQString(const QString& text) {
    return text.toUtf8().toStdString();
}

// Looks among the host's pixel images, then its XPM images, and last takes the name as a file
// path. An empty name or an unreadable file gives a null image, which ImageWidget does not draw.
QImage loadImage(const std::string& name) {
    if (name.empty()) {
        return {};
    }
    if (const host::ui::Image* image = host::ui::findImage(name)) {
        QImage out(image->width, image->height, QImage::Format_ARGB32);
        for (int y = 0; y < image->height; ++y) {
            for (int x = 0; x < image->width; ++x) {
                const std::size_t i = static_cast<std::size_t>(y * image->width + x);
                // Pixels lie row by row. Where the data is shorter than width times height, the
                // rest becomes 0, fully transparent: in a 2 by 2 image with three values, pixel
                // (1, 1) has index 3 and stays clear.
                out.setPixel(x, y, i < image->argb.size() ? image->argb[i] : 0u);
            }
        }
        return out;
    }
    if (const char* const* xpm = host::ui::findXpmImage(name)) {
        return QImage(xpm);
    }
    return QImage(toQString(name));
}

namespace {

Qt::Alignment toAlignment(host::ui::Alignment alignment) {
    switch (alignment) {
    case host::ui::Alignment::Center:
        return Qt::AlignHCenter;
    case host::ui::Alignment::Right:
        return Qt::AlignRight;
    case host::ui::Alignment::Left:
        break;
    }
    return Qt::AlignLeft;
}

// The object's font with what a run changes.
QFont runFont(const host::ui::Font& objectFont, const host::ui::TextRun& run) {
    host::ui::Font font = objectFont;
    if (!run.family.empty()) {
        font.family = run.family;
    }
    if (run.points > 0) {
        font.points = run.points;
    }
    // Styles only add up: a run cannot switch off the bold, italic or underline of its object,
    // whereas its family and size replace the object's.
    font.bold = font.bold || run.bold;
    font.italic = font.italic || run.italic;
    font.underline = font.underline || run.underline;
    return toFont(font);
}

// Appends to a document through one cursor. Call paragraph() before the runs that belong to it;
// the document must be empty at the start, because the first paragraph reuses the block that is
// already there.
class Writer {
public:
    Writer(QTextDocument& document, const host::ui::Font& font) : cursor_(&document), font_(font) {}
    void paragraph(host::ui::Alignment alignment) {
        QTextBlockFormat block;
        block.setAlignment(toAlignment(alignment));
        // Even an empty document has one block. Inserting another for the first paragraph would
        // put a blank line on top and make a one-line text count as two blocks, which
        // TextWidget::show takes for several lines.
        if (first_) {
            cursor_.setBlockFormat(block);
            first_ = false;
        } else {
            cursor_.insertBlock(block);
        }
    }
    void run(const host::ui::TextRun& run) {
        QTextCharFormat format;
        format.setFont(runFont(font_, run));
        // A line break inside a run stays inside its paragraph.
        cursor_.insertText(toQString(run.text).replace('\n', QChar::LineSeparator), format);
    }

private:
    QTextCursor cursor_;
    host::ui::Font font_;
    bool first_ = true;
};

} // namespace

void fillDocument(QTextDocument& document, const host::ui::Text& text) {
    document.clear();
    document.setDocumentMargin(0);
    document.setDefaultFont(toFont(text.font()));
    Writer writer(document, text.font());
    if (text.isRich()) {
        for (const host::ui::TextParagraph& paragraph : text.richText()) {
            writer.paragraph(paragraph.alignment);
            for (const host::ui::TextRun& run : paragraph.runs) {
                writer.run(run);
            }
        }
        return;
    }
    const std::string& plain = text.value();
    // An index of -1 turns into a huge value here, so the sign is tested on the original index
    // below before this one is used.
    const auto hot = static_cast<std::size_t>(text.hotKeyIndex());
    std::size_t start = 0;
    while (true) {
        // The last line has no newline after it; the search then gives npos, which is cut back to
        // the end of the text.
        const std::size_t end = std::min(plain.find('\n', start), plain.size());
        writer.paragraph(text.alignment());
        // Only the line holding the hot key is split in three. In "ab\ncd" with index 4, the
        // second line spans 3 to 5 and gives "c", an underlined "d" and an empty rest.
        if (text.hotKeyIndex() >= 0 && hot >= start && hot < end) {
            writer.run({plain.substr(start, hot - start)});
            writer.run({plain.substr(hot, 1), host::ui::Underline});
            writer.run({plain.substr(hot + 1, end - hot - 1)});
        } else {
            writer.run({plain.substr(start, end - start)});
        }
        // Tested after the paragraph is written, so an empty text still gives one paragraph and a
        // text ending in a newline gives an empty last one.
        if (end >= plain.size()) {
            break;
        }
        start = end + 1;
    }
}

QString plainWords(const host::ui::Text& text) {
    return toQString(text.value());
}

Surface::Surface(QWidget* parent) : QWidget(parent) {}

void Surface::setLook(host::ui::Colour colour, host::ui::Frame frame) {
    if (colour == colour_ && frame == frame_) {
        return;
    }
    colour_ = colour;
    frame_ = frame;
    update();
}

void Surface::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // A clear colour paints nothing, leaving whatever lies behind the widget visible.
    if (!colour_.clear) {
        painter.fillRect(rect(), toColor(colour_.rgb));
    }
    // A frame with a style is at least one pixel wide, even if its width rounds to 0.
    const int width = std::max(1, toPixels(frame_.width));
    const QRect r = rect();
    // Draws one ring per pixel of width, each a pixel further in, so the frame stays inside the
    // widget. The second colour is drawn later and therefore takes the top right and bottom left
    // corners.
    auto edges = [&](QColor topLeft, QColor bottomRight) {
        for (int i = 0; i < width; ++i) {
            painter.setPen(topLeft);
            painter.drawLine(r.left() + i, r.top() + i, r.right() - i, r.top() + i);
            painter.drawLine(r.left() + i, r.top() + i, r.left() + i, r.bottom() - i);
            painter.setPen(bottomRight);
            painter.drawLine(r.left() + i, r.bottom() - i, r.right() - i, r.bottom() - i);
            painter.drawLine(r.right() - i, r.top() + i, r.right() - i, r.bottom() - i);
        }
    };
    switch (frame_.style) {
    case FrameStyle::None:
        break;
    case FrameStyle::Solid:
        edges(Qt::black, Qt::black);
        break;
    case FrameStyle::Raised:
        edges(Qt::white, QColor(128, 128, 128));
        break;
    case FrameStyle::Sunken:
        edges(QColor(128, 128, 128), Qt::white);
        break;
    }
}

ImageWidget::ImageWidget(QWidget* parent) : Surface(parent) {}

void ImageWidget::setImage(QImage image) {
    image_ = std::move(image);
    update();
}

void ImageWidget::setInverted(bool inverted) {
    if (inverted == inverted_) {
        return;
    }
    inverted_ = inverted;
    update();
}

void ImageWidget::paintEvent(QPaintEvent* event) {
    Surface::paintEvent(event);
    if (image_.isNull()) {
        return;
    }
    QPainter painter(this);
    if (inverted_) {
        // Works on a converted copy, so image_ stays as it was for when inversion is switched off.
        // Only the colours flip, not the alpha: 0xffff0000 becomes 0xff00ffff.
        QImage inverted = image_.convertToFormat(QImage::Format_ARGB32);
        inverted.invertPixels(QImage::InvertRgb);
        painter.drawImage(0, 0, inverted);
    } else {
        painter.drawImage(0, 0, image_);
    }
}

// The browser is a child that stays hidden until choose() finds a text too tall for the widget.
TextWidget::TextWidget(QWidget* parent) : Surface(parent), browser_(new QTextBrowser(this)) {
    document_.setDocumentMargin(0);
    browser_->setFrameShape(QFrame::NoFrame);
    browser_->setReadOnly(true);
    browser_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    browser_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    browser_->setLineWrapMode(QTextEdit::WidgetWidth);
    // Neither the browser nor its viewport fills its background, so the colour painted by Surface
    // shows behind scrolling text.
    browser_->viewport()->setAutoFillBackground(false);
    browser_->setAutoFillBackground(false);
    browser_->hide();
}

// Left to QWidget's destructor, the child would be deleted only after the members,
// browserDocument_ among them, were gone. Deleting it here also removes it from its parent, so it
// is not deleted twice.
TextWidget::~TextWidget() {
    // The view goes before the copy of the words it shows.
    delete browser_;
}

void TextWidget::show(const host::ui::Text& text) {
    // The final true differs from the default in shown_, so the first call fills the document even
    // when the text equals an empty one.
    Shown shown{text.value(),     text.richText(),    text.font(),
                text.alignment(), text.hotKeyIndex(), true};
    if (shown == shown_) {
        return;
    }
    shown_ = std::move(shown);
    fillDocument(document_, text);
    manyLines_ = document_.blockCount() > 1;
    if (manyLines_) {
        // The scrolling view takes a copy, so that wrapping it beside its scroll bar leaves ours
        // alone; a one-line text (a caption, a percentage at every record) never needs one.
        std::unique_ptr<QTextDocument> old = std::move(browserDocument_);
        // The previous document lives on in `old` until the browser has switched to the new one.
        browserDocument_.reset(document_.clone());
        browser_->setDocument(browserDocument_.get());
    }
    // A new text can change the height without any resize, so the choice of view is made again.
    choose();
    update();
}

void TextWidget::paintEvent(QPaintEvent* event) {
    Surface::paintEvent(event);
    // The visible browser covers the whole widget and draws the words itself; painting them here
    // too would show them twice.
    if (browser_->isVisible()) {
        return;
    }
    QPainter painter(this);
    const QRectF area = rect();
    const qreal height = document_.size().height();
    // A 16 pixel text in a 30 pixel widget moves down by 7. A taller text would give a negative
    // offset; 0 keeps its first line in view.
    painter.translate(0, std::max<qreal>(0, (area.height() - height) / 2));
    document_.drawContents(&painter, QRectF(0, 0, area.width(), area.height()));
}

void TextWidget::resizeEvent(QResizeEvent* event) {
    Surface::resizeEvent(event);
    choose();
}

void TextWidget::choose() {
    // The width comes first: it decides where lines wrap, and so the height compared below. Half a
    // pixel of excess is tolerated, so a height of 40.3 in a 40 pixel widget does not scroll.
    document_.setTextWidth(width());
    browser_->setGeometry(rect());
    // Only text of several lines scrolls: a one-line caption that the host's fonts make a little
    // larger than its object is clipped like a label, not given a scroll bar.
    const bool tall = manyLines_ && document_.size().height() > height() + 0.5;
    browser_->setVisible(tall);
}

} // namespace host::qt
