/*
 * Checks the text maps that the hit builders produce, without a plugin or a Java side. Setters
 * collect fields, products, impressions and an action, and build() turns them into numbered keys.
 * Most expectations compare the whole map, so a stray key fails a test just as a missing one does.
 * The tests also fix the order in which build() writes, which decides the value when two steps use
 * the same key.
 */
#include "HitBuilders.h"
#include "stage/base/Log.h"

#include <gtest/gtest.h>

namespace {

using namespace velbrook::plugin::analytics;
using Dict = TrackingDict;

TEST(HitBuilders, EachBuilderSetsItsHitTypeAndFields) {
    EXPECT_EQ(HitBuilders::ScreenViewBuilder().build(), (Dict{{"&t", "screenview"}}));
    EXPECT_EQ(HitBuilders::EventBuilder("K", "A").setLabel("L").setValue(-3).build(),
              (Dict{{"&t", "event"}, {"&ec", "K"}, {"&ea", "A"}, {"&el", "L"}, {"&ev", "-3"}}));
    EXPECT_EQ(HitBuilders::TimingBuilder("K", "V", 1).setLabel("L").build(),
              (Dict{{"&t", "timing"}, {"&utc", "K"}, {"&utv", "V"}, {"&utt", "1"}, {"&utl", "L"}}));
    EXPECT_EQ(HitBuilders::SocialBuilder().setNetwork("N").setAction("A").setTarget("T").build(),
              (Dict{{"&t", "social"}, {"&sn", "N"}, {"&sa", "A"}, {"&st", "T"}}));
    EXPECT_EQ(HitBuilders::ExceptionBuilder().setDescription("D").setFatal(true).build(),
              (Dict{{"&t", "exception"}, {"&exd", "D"}, {"&exf", "1"}}));
    EXPECT_EQ(HitBuilders::ExceptionBuilder().setFatal(false).build().at("&exf"), "0");
    // set() can replace even the hit type that the builder put in itself.
    EXPECT_EQ(HitBuilders::EventBuilder().set("&t", "other").build().at("&t"), "other");
    // An empty text is kept as an entry; it is not treated as an unset field.
    EXPECT_EQ(HitBuilders::EventBuilder().setLabel("").build().at("&el"), "");
}

TEST(HitBuilders, CustomDimensionsAndMetricsAreIndexed) {
    const Dict hit = HitBuilders::ScreenViewBuilder()
                         .setCustomDimension(1, "X")
                         .setCustomMetric(5, 5.5f)
                         .setCustomMetric(2, 2)
                         .build();
    // The index becomes part of the key, so setCustomMetric(5, 5.5f) gives "&cm5" = "5.5". The
    // integer 2 is written as "2".
    EXPECT_EQ(hit, (Dict{{"&t", "screenview"}, {"&cd1", "X"}, {"&cm5", "5.5"}, {"&cm2", "2"}}));
}

// Prices and revenue keep every digit they hold and never turn to exponents.
TEST(HitBuilders, FloatValuesKeepTheirDigits) {
    struct Case {
        float value;
        const char* text;
    };
    // The text must show the value the float really holds, in as few digits as identify it. 0.1f
    // stays "0.1", 1234567.5 needs all eight digits, and 1e12f becomes 999999995904 because that
    // is the nearest float.
    for (const Case& c :
         {Case{1.5f, "1.5"}, Case{2, "2"}, Case{9.5f, "9.5"}, Case{0.1f, "0.1"},
          Case{-2.25f, "-2.25"}, Case{1000000, "1000000"}, Case{1234567.5f, "1234567.5"},
          Case{5000000, "5000000"}, Case{1e12f, "999999995904"}}) {
        // Prices and revenue come from different classes and must format alike. The argument of
        // build(1) is the product's number, hence "&pr1pr".
        EXPECT_EQ(Product().setPrice(c.value).build(1).at("&pr1pr"), c.text) << c.text;
        EXPECT_EQ(ProductAction("purchase").setTransactionRevenue(c.value).build().at("&tr"),
                  c.text);
    }
}

TEST(HitBuilders, ProductsAreNumberedInTheOrderAdded) {
    const Dict hit = HitBuilders::ScreenViewBuilder()
                         .addProduct(Product().setId("A").setName("a"))
                         .addProduct(Product().setId("B").setCategory("b"))
                         .build();
    // Numbers start at 1, and a field that was never set leaves no key: product 1 has no category
    // and product 2 no name.
    EXPECT_EQ(hit, (Dict{{"&t", "screenview"},
                         {"&pr1id", "A"},
                         {"&pr1nm", "a"},
                         {"&pr2id", "B"},
                         {"&pr2ca", "b"}}));
}

TEST(HitBuilders, ImpressionListsAreNumberedByName) {
    // List B is added first but becomes number 2, because lists are numbered in name order.
    // Products inside a list keep the order they were added in, b1 before b2. Adding a list with
    // an earlier name therefore shifts the numbers of those after it.
    const Dict hit = HitBuilders::ScreenViewBuilder()
                         .addImpression(Product().setId("b1"), "B")
                         .addImpression(Product().setId("a1"), "A")
                         .addImpression(Product().setId("b2"), "B")
                         .build();
    EXPECT_EQ(hit, (Dict{{"&t", "screenview"},
                         {"&il1nm", "A"},
                         {"&il1pi1id", "a1"},
                         {"&il2nm", "B"},
                         {"&il2pi1id", "b1"},
                         {"&il2pi2id", "b2"}}));
}

TEST(HitBuilders, OnlyTheLastProductActionCountsAndLaterStepsOverwrite) {
    const Dict hit =
        HitBuilders::ScreenViewBuilder()
            .set("&pa", "raw")
            .set("&pr1id", "raw")
            .setProductAction(ProductAction(ProductAction::ActionAdd).setTransactionId("1"))
            .setProductAction(ProductAction(ProductAction::ActionPurchase)
                                  .setProductActionList("list")
                                  .setProductListSource("source"))
            .addProduct(Product().setId("P"))
            .build();
    // Both raw values are gone because build() writes the action and the products after the fields
    // from set(). The second action replaces the first entirely, so the transaction id "1" leaves
    // no "&ti" behind.
    EXPECT_EQ(hit, (Dict{{"&t", "screenview"},
                         {"&pa", "purchase"},
                         {"&pal", "list"},
                         {"&pls", "source"},
                         {"&pr1id", "P"}}));
}

TEST(HitBuilders, AKeyWithoutItsAmpersandIsReported) {
    // The capture has to exist before the builder runs, or the message would be missed.
    stage::LogCapture log;
    const Dict hit = HitBuilders::EventBuilder().set("ev", "1").build();
    // The faulty key is reported but still ends up in the map unchanged.
    EXPECT_EQ(hit.at("ev"), "1");
    // The text searched for is the failed condition as written in the code, so rewording that
    // condition breaks this test.
    EXPECT_TRUE(log.contains("elt.first[0] == '&'"));
}

TEST(HitBuilders, BuildersAreValuesThatCopy) {
    HitBuilders::EventBuilder original("K", "A");
    // If the copy shared its fields with the original, the label set on one would show up in both.
    HitBuilders::EventBuilder copy = original;
    copy.setLabel("L");
    EXPECT_EQ(original.build().count("&el"), 0u);
    EXPECT_EQ(copy.build().at("&el"), "L");
}

} // namespace
