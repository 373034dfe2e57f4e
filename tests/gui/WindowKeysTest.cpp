// Keys and buttons that must not lose a result: the views over the window keep the keyboard to
// their own controls, and a cancelled report code writes nothing.
#include <QAbstractButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

#include "GuiTests.h"
#include "WindowSession.h"

namespace vortel::gui::test {

class WindowKeysTest : public QObject {
    Q_OBJECT

private slots:
    // Tab and Shift+Tab go round the view's own controls only: the window's controls behind
    // it are out of sight, and Space on one of them would start a test that wipes the results.
    void tabStaysInTheViewShown_data() {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("save");  // a Save button the keyboard must reach early
        QTest::addColumn<int>("tabs");      // within so many Tabs
        QTest::newRow("differences") << "ShowDifferences"
                                     << "DifferencesView"
                                     << "SaveDifferencesSvg" << 3;
        QTest::newRow("for the paper") << "ShowPaper"
                                       << "PaperView"
                                       << "SavePaperTable" << 6;
    }

    void tabStaysInTheViewShown() {
        QFETCH(QString, opener);
        QFETCH(QString, view);
        QFETCH(QString, save);
        QFETCH(int, tabs);
        WindowSession s;
        s.script.No().No().Type("3").Type();
        s.script.Pick(s.File("A.txt")).Pick(s.File("B.txt")).Pick(s.File("C.txt")).Type();
        s.Press("cmdCartesianDifference");
        QVERIFY(s.script.AllUsed());
        s.w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&s.w));
        s.Find<QAbstractButton>(opener.toUtf8().constData())->click();
        QWidget* shown = s.Find(view.toUtf8().constData());
        QTRY_VERIFY(shown->isVisible());
        QStringList visited;
        for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
            for (int k = 0; k < 25; ++k) {
                QTest::keyClick(QApplication::focusWidget(), key);
                QWidget* focus = QApplication::focusWidget();
                QVERIFY2(focus && shown->isAncestorOf(focus) && focus->isVisible(),
                         qPrintable(focus ? focus->objectName() : QString("no focus")));
                visited << focus->objectName();
            }
        }
        QVERIFY2(visited.mid(0, tabs).contains(save), qPrintable(visited.join(' ')));
        QVERIFY(shown->isVisible());
        QVERIFY(s.w.Differences()->Offered());
    }

    // The differences view on a 1366 x 768 screen: its Save buttons have Alt keys, the page
    // keys scroll its figure, and Esc goes back to the window as it was, its top in view.
    void differencesViewKeysOnASmallScreen() {
        WindowSession s;
        s.w.resize(FittedWindowSize(MainWindow::DesignSize(), QRect(0, 0, 1366, 740)));
        QVERIFY(s.RunFiveExamples());
        s.w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&s.w));
        auto* page = s.w.findChild<QScrollArea*>()->verticalScrollBar();
        QCOMPARE(page->value(), 0);
        QTest::keyClick(&s.w, Qt::Key_D, Qt::AltModifier);
        QTRY_VERIFY(s.w.Differences()->isVisible());
        QScrollBar* rows = s.w.Differences()->Scroller()->verticalScrollBar();
        QVERIFY(rows->maximum() > 0);
        for (int k = 0; k < 3; ++k) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
        QVERIFY(rows->value() > 0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp);
        QCOMPARE(rows->value(), 0);
        QString asked;
        s.script.Then([&asked](QDialog& d) {
            asked = d.windowTitle();
            d.reject();
        });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
        QTRY_COMPARE(asked, QString("Save the differences as SVG"));
        QTRY_VERIFY(QApplication::focusWidget());  // the window has its keys back
        QTest::keyClick(&s.w, Qt::Key_Escape);
        QTRY_VERIFY(!s.w.Differences()->isVisible());
        QCOMPARE(page->value(), 0);
        QCOMPARE(QApplication::focusWidget(), s.Find("ShowDifferences"));
    }

    // Esc (the Stop key) at the report's code, or closing that box, ends the test as Stop
    // does: no report, no other file, and the window ready for the next test.
    void cancelledCodeWritesNothing_data() {
        QTest::addColumn<bool>("close");
        QTest::newRow("Esc") << false;
        QTest::newRow("closing the box") << true;
    }

    void cancelledCodeWritesNothing() {
        QFETCH(bool, close);
        WindowSession s;
        const QStringList before = QDir(s.folder.path()).entryList(QDir::Files);
        s.script.No().No().Type("3").Type();
        s.script.Pick(s.File("A.txt")).Pick(s.File("B.txt")).Pick(s.File("C.txt"));
        s.script.Then([close](QDialog& d) {
            if (close)
                d.close();
            else
                QTest::keyClick(&d, Qt::Key_Escape);
        });
        s.Press("cmdCartesianDifference");
        QCOMPARE(s.script.Unexpected(), QStringList());
        QVERIFY(s.script.AllUsed());
        QCOMPARE(s.script.Titles().last(), QString("Add a code to the output filename?"));
        QVERIFY(s.w.Program().LastStopped());
        QCOMPARE(QDir(s.folder.path()).entryList(QDir::Files), before);
        auto* message = s.Find<QLabel>("ResultMessage");
        QVERIFY2(message->text().contains("no file was written"), qPrintable(message->text()));
        QVERIFY(!s.Find("MSFlexGrid1")->isVisible());
        QVERIFY(!s.w.Differences()->Offered());
        QVERIFY(s.Find<QPushButton>("cmdCartesianDifference")->isEnabled());
    }
};

}  // namespace vortel::gui::test

VORTEL_GUI_TEST(vortel::gui::test::WindowKeysTest)
#include "WindowKeysTest.moc"
