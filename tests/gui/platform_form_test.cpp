// The form's unload sequence when a second close arrives while the first one is still asking, and
// the key preview's watch over the application's events.
#include "platform/forms/Form.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

class CountingForm : public platform::Form {
public:
    int queries = 0;
    int unloads = 0;
    std::function<void()> duringQuestion;

protected:
    void Form_QueryUnload(int&, int) override {
        ++queries;
        if (duringQuestion) {
            auto f = std::move(duringQuestion);
            f();
        }
    }
    void Form_Unload(int&) override { ++unloads; }
};

struct Counting final : platform::FormComponent {
    int loading = 0, unloaded = 0;
    void formLoading(platform::Form&) override { ++loading; }
    void formUnloaded(platform::Form&) override { ++unloaded; }
};

TEST(FormUnload, ATerminationDuringTheQuestionUnloadsOnce) {
    CountingForm form;
    Counting component;
    form.addComponent(&component);
    form.Show();
    // While the user's close is asking, a termination request unloads the form.
    form.duringQuestion = [&] { EXPECT_TRUE(form.Unload(platform::vbAppTaskManager)); };
    EXPECT_TRUE(form.Unload(platform::vbFormControlMenu));
    EXPECT_EQ(form.unloads, 1);
    EXPECT_EQ(component.loading, 1);
    EXPECT_EQ(component.unloaded, 1);
    EXPECT_FALSE(form.IsLoaded());
    EXPECT_FALSE(form.isVisible());
}

TEST(FormUnload, CancelKeepsTheForm) {
    struct Refusing : CountingForm {
        void Form_QueryUnload(int& cancel, int mode) override {
            CountingForm::Form_QueryUnload(cancel, mode);
            cancel = 1;
        }
    } form;
    form.Show();
    EXPECT_FALSE(form.Unload(platform::vbFormControlMenu));
    EXPECT_TRUE(form.IsLoaded());
    EXPECT_EQ(form.unloads, 0);
}

// Key preview sees every key of the form's controls first, so it has to watch the whole
// application; a form does that only while it is shown with key preview on, not for its whole life.
TEST(FormKeyPreview, WatchesTheApplicationOnlyWhileShownWithKeyPreview) {
    struct Watching : platform::Form {
        int seen = 0; // application events that reached the form's filter
        std::vector<int> keys;
        QLineEdit* box = new QLineEdit(client());
        bool eventFilter(QObject* watched, QEvent* e) override {
            ++seen;
            return platform::Form::eventFilter(watched, e);
        }
        void Form_KeyDown(int& keyCode, int) override { keys.push_back(keyCode); }
    } form;
    QObject elsewhere;
    const auto watched = [&] {
        form.seen = 0;
        QEvent e(QEvent::User);
        QCoreApplication::sendEvent(&elsewhere, &e);
        return form.seen > 0;
    };

    EXPECT_FALSE(watched()) << "made, not shown";
    form.Show();
    EXPECT_FALSE(watched()) << "shown without key preview";
    form.SetKeyPreview(true);
    EXPECT_TRUE(watched()) << "key preview turned on while shown";
    form.Hide();
    EXPECT_FALSE(watched()) << "hidden";
    form.Show();
    EXPECT_TRUE(watched()) << "shown again";

    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.box->setFocus();
    QTest::keyClick(form.box, Qt::Key_Escape);
    EXPECT_EQ(form.keys, std::vector<int>{platform::vbKeyEscape})
        << "the preview still sees the control's key";

    form.SetKeyPreview(false);
    EXPECT_FALSE(watched()) << "key preview turned off";
}

} // namespace
