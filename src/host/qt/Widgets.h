// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The widgets that draw host objects, and the conversions from host look to Qt.

#include "host/ui/Object.h"
#include "host/ui/Types.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QRect>
#include <QString>
#include <QTextBrowser>
#include <QTextDocument>
#include <QWidget>
#include <memory>

namespace host::qt {

QColor toColor(int32_t rgb);
// A form's font as one this platform has: Arial as Liberation Sans, System as a bold sans,
// Wide Latin as a very wide serif. Points are drawn as at 96 dots to the inch, the density the
// twips of a layout were drawn at, so text keeps its place in its object on any screen.
QFont toFont(const host::ui::Font& font);
// Light gray push buttons and black text, as on the desktop the form was drawn for.
QPalette formPalette();
// Twips to drawing pixels (15 twips to the pixel).
QRect toPixels(const host::ui::Rect& twips);
int toPixels(int32_t twips);
QString toQString(const std::string& text);
std::string fromQString(const QString& text);
QImage loadImage(const std::string& name);
// A text object's words as a document: its formatted runs, or its plain text with the hot-key
// letter underlined; paragraphs aligned as the object or the paragraph says.
void fillDocument(QTextDocument& document, const host::ui::Text& text);
// The words without the hot-key mark: what a screen reader reads.
QString plainWords(const host::ui::Text& text);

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

// A label, drawn centred on its height, or a read-only text view wrapped at the object's width
// with a vertical scroll bar where the text is taller than the object.
class TextWidget : public Surface {
public:
    explicit TextWidget(QWidget* parent = nullptr);
    ~TextWidget() override;
    void show(const host::ui::Text& text);
    bool isScrolling() const { return browser_->isVisible(); }
    QTextBrowser* browser() const { return browser_; }
    const QTextDocument& document() const { return document_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void choose();
    // What the document was made from, so that setting the same words again costs nothing.
    struct Shown {
        std::string value;
        host::ui::RichText richText;
        host::ui::Font font;
        host::ui::Alignment alignment = host::ui::Alignment::Left;
        int hotKeyIndex = -1;
        bool filled = false;
        friend bool operator==(const Shown&, const Shown&) = default;
    };
    Shown shown_;
    QTextDocument document_;
    QTextBrowser* browser_;
    std::unique_ptr<QTextDocument> browserDocument_;
    bool manyLines_ = false;
};

} // namespace host::qt
