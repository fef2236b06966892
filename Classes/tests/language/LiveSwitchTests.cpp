// A language change re-renders every live text holder at once: the
// multilingual widgets of the shipped dialogs, holders made in code, and a
// walk during which holders are made and destroyed.

#include "ShippedTextsFixture.h"
#include "UXNodeUtils.h"
#include "common/AppRateDialog.h"
#include "common/InfoDialog.h"
#include "common/MultilingualButton.h"
#include "common/MultilingualLabel.h"
#include "common/SceneFileLoader.h"
#include "common/SceneFiles.h"
#include "stage/base/Log.h"
#include "stage/platform/FileUtils.h"
#include "stage/render/Label.h"
#include "stage/scenefile/Reader.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace {

using kartoval::Language;
using kartoval::MultilingualDelegate;

// A holder that records what it was given.
class RecordingHolder : public MultilingualDelegate {
public:
    void setText(const std::string& text) override {
        shown = text;
        ++renders;
        if (onRender) {
            onRender();
        }
    }
    std::string getText() const override { return shown; }

    std::string shown;
    int renders = 0;
    std::function<void()> onRender;
};

class LiveSwitch : public gametest::ShippedTextsTest {
protected:
    // Every multilingual holder below the node.
    static std::vector<MultilingualDelegate*> holdersOf(stage::Node* root) {
        std::vector<MultilingualDelegate*> holders;
        ux::doRecursively(root, [&](stage::Node* node) {
            if (auto* holder = dynamic_cast<MultilingualDelegate*>(node)) {
                holders.push_back(holder);
            }
        });
        return holders;
    }

    static std::string expectedText(const MultilingualDelegate* holder, Language language) {
        return switcher().getText(language, holder->getKey(), holder->getArguments());
    }
};

TEST_F(LiveSwitch, EveryWidgetOfTheShippedDialogsFollowsTheLanguage) {
    stage::RefPtr<kartoval::InfoDialog> info(kartoval::InfoDialog::openNode());
    stage::RefPtr<kartoval::AppRateDialog> rate(kartoval::AppRateDialog::openNode());
    ASSERT_TRUE(info && rate);
    info->setContent("info_dialog_abort_game", {"50K"})
        ->addButton("info_dialog_yes", nullptr)
        ->addButton("info_dialog_no", nullptr);

    std::vector<MultilingualDelegate*> holders = holdersOf(info.get());
    const std::vector<MultilingualDelegate*> rateHolders = holdersOf(rate.get());
    holders.insert(holders.end(), rateHolders.begin(), rateHolders.end());
    // The info dialog's title, text and two captions; the rating dialog's
    // title, text and three buttons.
    ASSERT_EQ(holders.size(), 9u);
    for (MultilingualDelegate* holder : holders) {
        EXPECT_NE(holder->getKey(), kartoval::LanguageSwitcher::NullKey);
        EXPECT_EQ(holder->getText(), expectedText(holder, Language::Vietnamese));
    }

    switcher().changeLanguage(Language::English);
    for (MultilingualDelegate* holder : holders) {
        EXPECT_EQ(holder->getLanguage(), Language::English) << holder->getKey();
        EXPECT_EQ(holder->getText(), expectedText(holder, Language::English)) << holder->getKey();
        EXPECT_NE(holder->getText(), expectedText(holder, Language::Vietnamese))
            << holder->getKey();
    }
    EXPECT_EQ(info->getDescription()->getText(),
              "You have an unfinished game. Leaving it costs 50K chips. Do you want to leave it?");
}

TEST_F(LiveSwitch, HoldersMadeInCodeFollowAndDestroyedOnesLeaveTheRegistry) {
    const size_t before = switcher().getDelegateCount();
    stage::RefPtr<kartoval::MultilingualLabel> label(kartoval::MultilingualLabel::create());
    EXPECT_EQ(label->getString(), ""); // nothing shown until a key is set
    label->setKey("option_on");
    EXPECT_EQ(label->getString(), "Bật");
    auto gone = std::make_unique<RecordingHolder>();
    EXPECT_EQ(switcher().getDelegateCount(), before + 2);
    gone.reset();
    EXPECT_EQ(switcher().getDelegateCount(), before + 1);

    switcher().changeLanguage(Language::English);
    EXPECT_EQ(label->getString(), "On");
    // A holder made after the change starts in the new language.
    RecordingHolder later;
    later.setKey("option_off");
    EXPECT_EQ(later.shown, "Off");
}

TEST_F(LiveSwitch, TheWalkSurvivesHoldersMadeAndDestroyedWhileItRuns) {
    // Each holder, when it renders, destroys the next holder and makes a new
    // one, so the registry changes under the walk at every step.
    const size_t before = switcher().getDelegateCount();
    std::vector<std::unique_ptr<RecordingHolder>> holders;
    for (int i = 0; i < 12; ++i) {
        holders.push_back(std::make_unique<RecordingHolder>());
        holders.back()->setKey("option_on");
    }
    std::vector<std::unique_ptr<RecordingHolder>> made;
    std::vector<RecordingHolder*> destroyed;
    size_t walked = 0;
    for (size_t i = 0; i < holders.size(); ++i) {
        holders[i]->onRender = [&, i] {
            ++walked;
            const size_t next = (i + 1) % holders.size();
            if (holders[next]) {
                destroyed.push_back(holders[next].get());
                holders[next].reset();
            }
            made.push_back(std::make_unique<RecordingHolder>());
        };
    }
    switcher().changeLanguage(Language::English);

    // Whatever the set's order, every holder rendered at most once more
    // (the switch), the ones destroyed before their turn not at all, and
    // each render made one holder that the walk did not visit.
    for (const auto& holder : holders) {
        if (holder) {
            EXPECT_LE(holder->renders, 2);
        }
    }
    EXPECT_GE(walked, holders.size() / 2);
    EXPECT_EQ(made.size(), walked);
    for (const auto& fresh : made) {
        EXPECT_EQ(fresh->getLanguage(), Language::English);
        EXPECT_EQ(fresh->renders, 0); // made during the walk: not walked
    }
    // The registry holds exactly the live holders.
    const auto alive = std::count_if(holders.begin(), holders.end(),
                                     [](const auto& holder) { return holder != nullptr; });
    EXPECT_EQ(alive + destroyed.size(), holders.size());
    EXPECT_EQ(switcher().getDelegateCount(), before + alive + made.size());
}

// Scene-file texts: the key's placeholders render as nothing, the font is
// opened through the alias map, and a widget without a key is logged.
TEST_F(LiveSwitch, SceneFileWidgetsTakeTheirKeyAndFontFromTheFile) {
    auto* library = stage::scenefile::LoaderLibrary::create();
    kartoval::registerEngineWidgetLoaders(library);
    library->registerLoader("MultilingualLabel",
                            kartoval::SceneFileLoader<kartoval::MultilingualLabel>::loader());
    library->registerLoader("MultilingualButton",
                            kartoval::SceneFileLoader<kartoval::MultilingualButton>::loader());
    stage::scenefile::Reader reader(library);
    stage::LogCapture log;
    stage::RefPtr<stage::Node> root(reader.readNodeFromText(R"({"version": 1, "root": {
        "class": "Node", "name": "root", "children": [
          {"class": "MultilingualLabel", "name": "amount",
           "properties": [{"name": "fontName", "type": "font", "value": "MyriadPro-BoldCond.ttf"}],
           "custom": [{"name": "multilingual_key", "type": "text",
                       "value": "received_money_with_amount"}]},
          {"class": "MultilingualButton", "name": "button",
           "properties": [{"name": "contentSize", "type": "size", "value": [92, 40]},
                          {"name": "titleFontName", "type": "font", "value": "MyriadPro-BoldCond.ttf"}],
           "custom": [{"name": "multilingual_key", "type": "text", "value": "app_rate_decline"}]},
          {"class": "MultilingualLabel", "name": "keyless"}]}})",
                                                            "fixture"));
    ASSERT_TRUE(root);
    auto* amount = root->getChildByName<kartoval::MultilingualLabel>("amount");
    auto* button = root->getChildByName<kartoval::MultilingualButton>("button");
    ASSERT_TRUE(amount && button);
    EXPECT_EQ(amount->getString(), "Chúc mừng! Bạn nhận được  chip.");
    EXPECT_EQ(amount->getFontName(), "RobotoCondensed-Bold.ttf");
    EXPECT_FALSE(
        stage::FileUtils::getInstance().fullPathForFilename(amount->getFontName()).empty());
    EXPECT_EQ(button->getTitleText(), "Không, cảm ơn");
    EXPECT_EQ(button->getTitleFontName(), "RobotoCondensed-Bold.ttf");
    // The title fits 90 % of the button's width by its height, centred.
    const stage::Label* title = button->getTitleLabel();
    ASSERT_NE(title, nullptr);
    EXPECT_FLOAT_EQ(title->getDimensions().width, 92 * 0.9f);
    EXPECT_FLOAT_EQ(title->getDimensions().height, 40);
    EXPECT_EQ(title->getHorizontalAlignment(), stage::HorizontalAlignment::Center);
    // A text far too long for the button shrinks into that area.
    const float fullSize = title->getFontSize();
    button->setKey("info_dialog_abort_game", {"50K"});
    EXPECT_LT(title->getRenderedFontSize(), fullSize);
    EXPECT_LE(title->getContentSize().width, 92 * 0.9f + 0.5f);
    EXPECT_LE(title->getContentSize().height, 40.5f);
    EXPECT_TRUE(log.contains("without \"multilingual_key\""));
}

} // namespace
