// The app's default view templates hold an item view that can be made and
// filled.

#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "src/Shared/Components/Items/ItemView.h"
#include "tests/src/Shared/Views/ViewsFixture.h"

using namespace ViewsTest;
using Quorvel::Common::Components::ItemView;
using ItemViewTemplateTest = ViewsFixture;

TEST_F(ItemViewTemplateTest, TheDefaultTemplatesMakeAFilledItemView) {
    auto* prototype = assets->GetTemplate<ItemView>(ItemView::TEMPLATE_KEY);
    ASSERT_NE(prototype, nullptr) << "no item view among the app's default templates";
    // The amount 250 is shown in hundreds: two whole ones make the quantity "2" and the 50 left
    // over make the progress "50/100". CreateFor takes the prototype by reference, so the null
    // check above has to come before this dereference.
    auto* view = ItemView::CreateFor(*prototype, canvasObject, "Gem", 250, nullptr, true, false);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Name(), "Gem");
    EXPECT_EQ(view->quantityText->GetText(), "2");
    EXPECT_EQ(view->progressText->GetText(), "50/100");
    EXPECT_TRUE(view->ProgressEnabled());
    assets->UnloadTemplate(ItemView::TEMPLATE_KEY);
}
