// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The skinned button as the user meets it: a real widget in a window on a real X server
// (Xvfb), pointer and keys fed through Qt's window system layer, pixels read back from
// the widget's own painting. Reading the screen or warping the X pointer instead would
// let other window tests running at the same time on the same display cover the window
// or move the pointer under us.
#define QTEST_QPA_MOUSE_HANDLING
#include "controls/SkinButton.h"

#include "res/BitmapResources.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Never in the artwork: marks the pixels that the button leaves to the window behind it.
const QColor kBackdrop(255, 0, 255);
const QRgb kTextRgb = qRgb(168, 172, 183);

void EnsureApplication() {
    static int argc = 1;
    static char name[] = "test_skin_button";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
}

QImage Bitmap(int id) {
    return QImage(BitmapResourcePath(id)).convertToFormat(QImage::Format_RGB32);
}

// The bitmap at 1:1 in the top-left corner of a backdrop of the given size.
QImage OnBackdrop(int id, QSize size) {
    QImage canvas(size, QImage::Format_RGB32);
    canvas.fill(kBackdrop);
    const QImage image = Bitmap(id);
    for (int y = 0; y < qMin(size.height(), image.height()); ++y)
        for (int x = 0; x < qMin(size.width(), image.width()); ++x)
            canvas.setPixel(x, y, image.pixel(x, y));
    return canvas;
}

int Mismatches(const QImage& shot, const QImage& expected) {
    if (shot.size() != expected.size())
        return shot.width() * shot.height() + 1;
    int bad = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            bad += shot.pixel(x, y) != expected.pixel(x, y);
    return bad;
}

// The window behind the buttons: a flat backdrop that records what reaches it.
class Stage final : public QWidget {
public:
    Stage() {
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, kBackdrop);
        setPalette(palette);
        setAutoFillBackground(true);
        setMouseTracking(true);
        setGeometry(100, 100, 320, 200);
    }

    std::vector<CSkinButton*> resets;
    int keyPresses = 0;

protected:
    bool event(QEvent* event) override {
        if (event->type() == SkinButtonResetHoverEvent::kType)
            resets.push_back(static_cast<SkinButtonResetHoverEvent*>(event)->button());
        return QWidget::event(event);
    }
    void keyPressEvent(QKeyEvent* event) override {
        ++keyPresses;
        QWidget::keyPressEvent(event);
    }
};

// Counts what a widget receives, to tell which steps make it repaint.
struct EventCount final : QObject {
    EventCount(QWidget* widget, QEvent::Type type) : widget(widget), type(type) {
        widget->installEventFilter(this);
    }
    ~EventCount() override { widget->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == type;
        return false;
    }
    QWidget* widget;
    QEvent::Type type;
    int count = 0;
};

class SkinButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApplication();
        stage = std::make_unique<Stage>();
        button = new CSkinButton(stage.get());
        stage->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(stage.get()));
    }
    void TearDown() override {
        QToolTip::hideText();
        stage.reset();
    }

    // The window's pixels where the button is, as the window paints them.
    QImage Picture() {
        QApplication::processEvents();
        return stage->grab(button->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
    }

    std::unique_ptr<Stage> stage;
    CSkinButton* button = nullptr;
};

TEST_F(SkinButtonTest, SetBitmapsReportsWhetherTheNormalImageLoaded) {
    struct Case {
        int ids[4];
        bool loaded;
        QSize size;
    };
    const Case cases[] = {
        {{172, 171, 173, 170}, true, {69, 45}},
        {{153, 152, 153, 134}, false, QSize()}, // ids that name no bitmap
        {{0x10000 + 150, 151, 150, 150}, true, {58, 61}},
        {{141, 173, 141, 143}, false, QSize()}, // a hover image alone has no source size
    };
    for (const Case& c : cases) {
        EXPECT_EQ(button->SetBitmaps(c.ids[0], c.ids[1], c.ids[2], c.ids[3]), c.loaded) << c.ids[0];
        EXPECT_EQ(button->sizeHint(), c.size) << c.ids[0];
    }
}

// The button with all four images different: the open button that the window keeps hidden.
TEST_F(SkinButtonTest, ShowsTheImageOfItsStateAndRepaintsOnlyWhenItChanges) {
    button->setGeometry(10, 10, 69, 45);
    button->SetBitmaps(172, 171, 173, 170);
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    Picture();

    struct Step {
        const char* what;
        std::function<void()> act;
        int shows;
        bool repaints;
    };
    const Step steps[] = {
        {"untouched", [] {}, 172, false},
        {"pointer moves over it",
         [&] {
             QTest::mouseMove(button, {20, 20});
         },
         171, true},
        {"pointer moves on",
         [&] {
             QTest::mouseMove(button, {30, 25});
         },
         171, false},
        {"left button down",
         [&] {
             QTest::mousePress(button, Qt::LeftButton, {}, {30, 25});
         },
         170, true},
        {"released: the press dropped the hover look",
         [&] {
             QTest::mouseRelease(button, Qt::LeftButton, {}, {30, 25});
         },
         172, true},
        {"pointer moves again",
         [&] {
             QTest::mouseMove(button, {35, 20});
         },
         171, true},
        {"pointer leaves",
         [&] {
             QTest::mouseMove(stage.get(), {250, 150});
         },
         172, true},
        {"pointer back",
         [&] {
             QTest::mouseMove(button, {20, 20});
         },
         171, true},
        {"parent asks to reset",
         [&] {
             SkinButtonResetHoverEvent reset(nullptr);
             QApplication::sendEvent(button, &reset);
         },
         172, true},
        // the disabled image is 50 x 22, copied from a 69 x 45 source: it keeps its scale
        // in the top-left corner and the window shows through the rest
        {"disabled", [&] { button->setEnabled(false); }, 173, true},
    };
    for (const Step& step : steps) {
        EventCount paints(button, QEvent::Paint);
        step.act();
        QApplication::processEvents();
        EXPECT_EQ(paints.count > 0, step.repaints) << step.what;
        EXPECT_EQ(Mismatches(Picture(), OnBackdrop(step.shows, button->size())), 0) << step.what;
    }
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(SkinButtonTest, StretchesEveryImageFromTheNormalImagesSize) {
    struct Case {
        int id;
        QSize button;
    };
    const Case cases[] = {
        {135, {58, 61}}, // the back-to-start image, 54 x 61, on a 58-wide button
        {156, {70, 74}}, // doubled both ways
        {167, {99, 14}}, // halved
    };
    for (const Case& c : cases) {
        button->setGeometry(QRect(QPoint(10, 10), c.button));
        button->SetBitmaps(c.id, c.id, c.id, c.id);
        const QImage source = Bitmap(c.id);
        // Nearest-pixel stretching: each pixel shows the source pixel under its centre,
        // give or take one where the rounding of the two scales differs.
        const auto wrongPixels = [&](const QImage& shot) {
            int bad = 0;
            for (int y = 0; y < shot.height(); ++y) {
                for (int x = 0; x < shot.width(); ++x) {
                    const int sx = (2 * x + 1) * source.width() / (2 * shot.width());
                    const int sy = (2 * y + 1) * source.height() / (2 * shot.height());
                    bool found = false;
                    for (int dy = -1; dy <= 1 && !found; ++dy)
                        for (int dx = -1; dx <= 1 && !found; ++dx)
                            found = source.valid(sx + dx, sy + dy) &&
                                    source.pixel(sx + dx, sy + dy) == shot.pixel(x, y);
                    bad += !found;
                }
            }
            return bad;
        };
        EXPECT_EQ(wrongPixels(Picture()), 0) << c.id;
    }
}

TEST_F(SkinButtonTest, DrawsItsTextCentredInItsColourWithoutABackground) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(16);
    button->setFont(font);
    // full blocks: plenty of pixels in the text colour itself, not blended with what lies under
    button->setText(QStringLiteral("\u2588\u2588\u2588"));
    const QFontMetrics metrics(font);
    const int textWidth = metrics.horizontalAdvance(button->text());

    struct Case {
        const char* what;
        int imageId; // 0: ids that name no bitmap
    };
    const Case cases[] = {{"no image: only the text", 0}, {"over the camera model's plate", 167}};
    for (const Case& c : cases) {
        button->setGeometry(10, 10, 198, 28);
        if (c.imageId)
            button->SetBitmaps(c.imageId, c.imageId, c.imageId, c.imageId);
        else
            button->SetBitmaps(153, 152, 153, 134);
        // The text cell's top-left corner: centred, truncating, one pixel right.
        const QPoint origin((198 - textWidth) / 2 + 1, (28 - metrics.height()) / 2);
        QImage expected = OnBackdrop(c.imageId, button->size());
        {
            QPainter painter(&expected);
            painter.setFont(font);
            painter.setPen(QColor(kTextRgb));
            painter.drawText(origin + QPoint(0, metrics.ascent()), button->text());
        }
        const QImage shot = Picture();
        EXPECT_EQ(Mismatches(shot, expected), 0) << c.what;
        int inTextColour = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                inTextColour += shot.pixel(x, y) == kTextRgb;
        EXPECT_GT(inTextColour, textWidth * 5) << c.what;
    }
}

TEST_F(SkinButtonTest, DraggingOverTheButtonAsksTheParentToResetHoverOnEveryMove) {
    button->setGeometry(10, 10, 58, 61);
    button->SetBitmaps(150, 151, 150, 150);
    QTest::mouseMove(button, {10, 10});
    ASSERT_EQ(Mismatches(Picture(), OnBackdrop(151, button->size())), 0);

    QTest::mousePress(button, Qt::LeftButton, {}, {10, 10});
    for (int i = 1; i <= 3; ++i)
        QTest::mouseMove(button, {10 + i, 12});
    QTest::mouseRelease(button, Qt::LeftButton, {}, {13, 12});
    EXPECT_EQ(stage->resets, std::vector<CSkinButton*>(3, button));

    QTest::mouseMove(button, {20, 20}); // no button held: nothing for the parent
    EXPECT_EQ(Mismatches(Picture(), OnBackdrop(151, button->size())), 0);
    EXPECT_EQ(stage->resets.size(), 3u);
}

TEST_F(SkinButtonTest, SwallowsSpaceEnterAndEscape) {
    button->setGeometry(10, 10, 58, 61);
    button->SetBitmaps(150, 151, 150, 150);
    stage->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(stage.get()));
    int shortcutHits = 0;
    for (int key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        auto* shortcut = new QShortcut(QKeySequence(key), stage.get());
        QObject::connect(shortcut, &QShortcut::activated, [&] { ++shortcutHits; });
    }
    QSignalSpy clicked(button, &QAbstractButton::clicked);

    struct Case {
        Qt::Key key;
        bool swallowed;
    };
    const Case cases[] = {
        {Qt::Key_Space, true},  {Qt::Key_Return, true}, {Qt::Key_Enter, true},
        {Qt::Key_Escape, true}, {Qt::Key_A, false},     {Qt::Key_Delete, false},
    };
    for (const Case& c : cases) {
        button->setFocus();
        const int pressesBefore = stage->keyPresses;
        QTest::keyClick(button, c.key);
        EXPECT_EQ(clicked.count(), 0) << c.key;
        EXPECT_EQ(shortcutHits, 0) << c.key;
        EXPECT_EQ(stage->keyPresses - pressesBefore, c.swallowed ? 0 : 1) << c.key;
    }
    // The same key with the focus elsewhere does reach the window's shortcut.
    stage->setFocus();
    QTest::keyClick(stage.get(), Qt::Key_Escape);
    EXPECT_EQ(shortcutHits, 1);
}

TEST_F(SkinButtonTest, TooltipIsOneToolWhoseTextIsReplaced) {
    button->setGeometry(10, 10, 58, 61);
    struct Step {
        QString text;
        bool activate;
        QString shown; // empty: no tooltip appears
    };
    const Step steps[] = {
        {"Play", true, "Play"}, {"Pause", true, "Pause"}, {"", true, "Pause"}, // empty text changes nothing
        {"Mute", false, ""},    {"Mute", true, "Mute"},
    };
    const QPoint centre = button->rect().center();
    for (const Step& step : steps) {
        QToolTip::hideText();
        for (int i = 0; QToolTip::isVisible() && i < 100; ++i)
            QTest::qWait(20);
        button->SetTooltipText(step.text, step.activate);
        QHelpEvent help(QEvent::ToolTip, centre, button->mapToGlobal(centre));
        QApplication::sendEvent(button, &help);
        EXPECT_EQ(QToolTip::isVisible(), !step.shown.isEmpty()) << step.text.toStdString();
        if (!step.shown.isEmpty()) {
            EXPECT_EQ(QToolTip::text(), step.shown);
        }
        EXPECT_EQ(button->toolTip(), step.text.isEmpty() ? QStringLiteral("Pause") : step.text);
    }
}

} // namespace
