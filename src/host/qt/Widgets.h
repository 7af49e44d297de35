#pragma once

// The widgets that draw host objects, and the conversions from host look to Qt.

#include "host/ui/Object.h"
#include "host/ui/Types.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QRect>
#include <QString>
#include <QTextBrowser>
#include <QWidget>

namespace host::qt {

QColor toColor(int32_t rgb);
QFont toFont(const host::ui::Font& font);
// Twips to drawing pixels (15 twips to the pixel).
QRect toPixels(const host::ui::Rect& twips);
int toPixels(int32_t twips);
QString toQString(const std::string& text);
std::string fromQString(const QString& text);
QImage loadImage(const std::string& name);
// HTML for a text object: its rich text, or its plain text with the hot-key letter underlined.
QString textHtml(const host::ui::Text& text);

// Fill and frame of boxes, pages, fields and edit areas.
class Surface : public QWidget {
public:
    explicit Surface(QWidget* parent = nullptr);
    void setLook(host::ui::Colour colour, host::ui::Frame frame);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    host::ui::Colour colour_ = host::ui::Colour::none();
    host::ui::Frame frame_;
};

// A bitmap, or a bitmap button: an image drawn at its size, inverted for NotSourceCopy.
class ImageWidget : public Surface {
public:
    explicit ImageWidget(QWidget* parent = nullptr);
    void setImage(QImage image);
    void setInverted(bool inverted);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
    bool inverted_ = false;
};

// A label, or a read-only text view with a vertical scroll bar where the text is taller than
// the object.
class TextWidget : public Surface {
public:
    explicit TextWidget(QWidget* parent = nullptr);
    void show(const host::ui::Text& text);
    bool isScrolling() const { return browser_->isVisible(); }
    QTextBrowser* browser() const { return browser_; }
    QLabel* label() const { return label_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void choose();
    QLabel* label_;
    QTextBrowser* browser_;
    QString html_;
    bool manyLines_ = false;
    Qt::Alignment alignment_ = Qt::AlignLeft;
};

} // namespace host::qt
