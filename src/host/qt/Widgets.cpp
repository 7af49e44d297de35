#include "host/qt/Widgets.h"

#include <QPainter>
#include <QScrollBar>
#include <QTextDocument>
#include <cmath>

namespace host::qt {

using host::ui::FrameStyle;

QColor toColor(int32_t rgb) {
    return QColor(rgb & 0xff, (rgb >> 8) & 0xff, (rgb >> 16) & 0xff);
}

QFont toFont(const host::ui::Font& font) {
    QFont f;
    if (!font.family.empty() && font.family != "System") {
        f.setFamily(toQString(font.family));
    }
    if (font.points > 0) {
        f.setPointSize(font.points);
    }
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    return f;
}

int toPixels(int32_t twips) {
    return static_cast<int>(std::lround(twips / static_cast<double>(host::ui::TwipsPerPixel)));
}

QRect toPixels(const host::ui::Rect& twips) {
    return QRect(toPixels(twips.x), toPixels(twips.y), toPixels(twips.w), toPixels(twips.h));
}

QString toQString(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string fromQString(const QString& text) {
    return text.toUtf8().toStdString();
}

QImage loadImage(const std::string& name) {
    if (name.empty()) {
        return {};
    }
    if (const host::ui::Image* image = host::ui::findImage(name)) {
        QImage out(image->width, image->height, QImage::Format_ARGB32);
        for (int y = 0; y < image->height; ++y) {
            for (int x = 0; x < image->width; ++x) {
                const std::size_t i = static_cast<std::size_t>(y * image->width + x);
                out.setPixel(x, y, i < image->argb.size() ? image->argb[i] : 0u);
            }
        }
        return out;
    }
    return QImage(toQString(name));
}

namespace {

QString alignAttribute(host::ui::Alignment alignment) {
    switch (alignment) {
    case host::ui::Alignment::Center:
        return "center";
    case host::ui::Alignment::Right:
        return "right";
    case host::ui::Alignment::Left:
        break;
    }
    return "left";
}

QString spanStyle(const host::ui::TextRun& run) {
    QString style;
    if (!run.family.empty()) {
        style += QString("font-family:'%1';").arg(toQString(run.family));
    }
    if (run.points > 0) {
        style += QString("font-size:%1pt;").arg(run.points);
    }
    if (run.bold) {
        style += "font-weight:bold;";
    }
    if (run.italic) {
        style += "font-style:italic;";
    }
    if (run.underline) {
        style += "text-decoration:underline;";
    }
    return style;
}

QString escapedLines(const QString& text) {
    return text.toHtmlEscaped().replace("\n", "<br>");
}

} // namespace

QString textHtml(const host::ui::Text& text) {
    QString html;
    if (text.isRich()) {
        for (const host::ui::TextParagraph& paragraph : text.richText()) {
            QString body;
            for (const host::ui::TextRun& run : paragraph.runs) {
                body += QString("<span style=\"%1\">%2</span>")
                            .arg(spanStyle(run), escapedLines(toQString(run.text)));
            }
            if (body.isEmpty() || paragraph.runs.empty()) {
                body = "&nbsp;";
            }
            html += QString("<p align=\"%1\" style=\"margin:0\">%2</p>")
                        .arg(alignAttribute(paragraph.alignment), body);
        }
        return html;
    }
    const QString plain = toQString(text.value());
    const int hot = text.hotKeyIndex();
    QString body;
    if (hot >= 0 && hot < plain.size()) {
        body = escapedLines(plain.left(hot)) + "<u>" + escapedLines(plain.mid(hot, 1)) + "</u>" +
               escapedLines(plain.mid(hot + 1));
    } else {
        body = escapedLines(plain);
    }
    return QString("<p align=\"%1\" style=\"margin:0\">%2</p>")
        .arg(alignAttribute(text.alignment()), body);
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
    if (!colour_.clear) {
        painter.fillRect(rect(), toColor(colour_.rgb));
    }
    const int width = std::max(1, toPixels(frame_.width));
    const QRect r = rect();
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
        QImage inverted = image_.convertToFormat(QImage::Format_ARGB32);
        inverted.invertPixels(QImage::InvertRgb);
        painter.drawImage(0, 0, inverted);
    } else {
        painter.drawImage(0, 0, image_);
    }
}

TextWidget::TextWidget(QWidget* parent)
    : Surface(parent), label_(new QLabel(this)), browser_(new QTextBrowser(this)) {
    label_->setTextFormat(Qt::RichText);
    label_->setWordWrap(true);
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    browser_->setFrameShape(QFrame::NoFrame);
    browser_->setReadOnly(true);
    browser_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    browser_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    browser_->document()->setDocumentMargin(0);
    browser_->viewport()->setAutoFillBackground(false);
    browser_->setAutoFillBackground(false);
    browser_->hide();
}

void TextWidget::show(const host::ui::Text& text) {
    const QString html = textHtml(text);
    const QFont font = toFont(text.font());
    if (html == html_ && font == label_->font()) {
        return;
    }
    html_ = html;
    manyLines_ =
        text.isRich() ? text.richText().size() > 1 : text.value().find('\n') != std::string::npos;
    label_->setFont(font);
    browser_->setFont(font);
    browser_->document()->setDefaultFont(font);
    label_->setText(html_);
    browser_->setHtml(html_);
    label_->setAlignment(Qt::AlignVCenter);
    choose();
}

void TextWidget::resizeEvent(QResizeEvent* event) {
    Surface::resizeEvent(event);
    choose();
}

void TextWidget::choose() {
    label_->setGeometry(rect());
    browser_->setGeometry(rect());
    QTextDocument measure;
    measure.setDefaultFont(label_->font());
    measure.setDocumentMargin(0);
    measure.setHtml(html_);
    measure.setTextWidth(width());
    // Only text of several lines scrolls: a one-line caption that the host's fonts make a little
    // larger than its object is clipped like a label, not given a scroll bar.
    const bool tall = manyLines_ && measure.size().height() > height() + 0.5;
    label_->setVisible(!tall);
    browser_->setVisible(tall);
}

} // namespace host::qt
