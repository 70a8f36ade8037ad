// The form's unload sequence when a second close arrives while the first one is still asking.
#include "platform/Form.h"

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

} // namespace
