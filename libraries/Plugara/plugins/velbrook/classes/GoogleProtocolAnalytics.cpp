/*
 * Turns each analytics call into a call of one Java method, named by a string, with the arguments
 * in the order written here. The tracker settings pass their arguments straight through
 * callFunction. The track methods build a map of "&" keys with HitBuilders and hand it to sendHit,
 * while the test methods give such maps to Java methods of their own. The method names are plain
 * text, so a misspelled one still compiles.
 */
#include "GoogleProtocolAnalytics.h"

#include "CallFunction.h"

namespace velbrook::plugin::analytics {

void GoogleProtocolAnalytics::configureTracker(const std::string& trackingId) {
    callFunction<void>(this, "configureTracker", trackingId);
}
void GoogleProtocolAnalytics::createTracker(const std::string& trackingId) {
    callFunction<void>(this, "createTracker", trackingId);
}
void GoogleProtocolAnalytics::enableTracker(const std::string& trackingId) {
    callFunction<void>(this, "enableTracker", trackingId);
}
// The level is an enum class, so it goes through toParam's integer overload: GALogLevel(0) arrives
// as the integer 0.
void GoogleProtocolAnalytics::setLogLevel(GALogLevel level) {
    callFunction<void>(this, "setLogLevel", level);
}
void GoogleProtocolAnalytics::dispatchHits() {
    callFunction<void>(this, "dispatchHits");
}
void GoogleProtocolAnalytics::dispatchPeriodically(int period) {
    callFunction<void>(this, "dispatchPeriodically", period);
}
void GoogleProtocolAnalytics::stopPeriodicalDispatch() {
    callFunction<void>(this, "stopPeriodicalDispatch");
}
void GoogleProtocolAnalytics::setDryRun(bool dryRun) {
    callFunction<void>(this, "setDryRun", dryRun);
}
void GoogleProtocolAnalytics::enableAdvertisingTracking(bool enabled) {
    callFunction<void>(this, "enableAdvertisingTracking", enabled);
}
// Key first, then value. Both are text, so swapping them would still compile.
void GoogleProtocolAnalytics::setParameter(const std::string& key, const std::string& value) {
    callFunction<void>(this, "setParameter", key, value);
}
// The track methods all end here. The hit must already carry its "&t" type, because nothing is
// added on the way.
void GoogleProtocolAnalytics::sendHit(const TrackingDict& hit) {
    callFunction<void>(this, "sendHit", hit);
}

void GoogleProtocolAnalytics::setScreenName(const std::string& name) {
    setParameter("&cd", name);
}

void GoogleProtocolAnalytics::trackScreen(const std::string& name) {
    // The name has to be set before the hit goes out, since the hit's own map holds nothing but
    // "&t" = "screenview".
    setScreenName(name);
    sendHit(HitBuilders::ScreenViewBuilder().build());
}

// trackEvent("shop", "open", "gems", 3) sends "&t" = "event", "&ec" = "shop", "&ea" = "open",
// "&el" = "gems" and "&ev" = "3". An empty label is still sent, as an "&el" entry with empty text.
void GoogleProtocolAnalytics::trackEvent(const std::string& category, const std::string& action,
                                         const std::string& label, int value) {
    sendHit(HitBuilders::EventBuilder(category, action).setLabel(label).setValue(value).build());
}

// Inside the map the flag is text, "1" or "0" under "&exf", not a boolean parameter.
void GoogleProtocolAnalytics::trackException(const std::string& description, bool fatal) {
    sendHit(HitBuilders::ExceptionBuilder().setDescription(description).setFatal(fatal).build());
}

// The value comes second here but last in TimingBuilder's constructor, so the arguments are
// reordered on the way.
void GoogleProtocolAnalytics::trackTiming(const std::string& category, int value,
                                          const std::string& variable, const std::string& label) {
    sendHit(HitBuilders::TimingBuilder(category, variable, value).setLabel(label).build());
}

void GoogleProtocolAnalytics::trackSocial(const std::string& network, const std::string& action,
                                          const std::string& target) {
    sendHit(HitBuilders::SocialBuilder()
                .setNetwork(network)
                .setAction(action)
                .setTarget(target)
                .build());
}

// Sends a screen view that carries one product and the purchase action. The id is the product's
// and lands in "&pr1id", beside "&pr1nm", "&pr1ca" and "&pr1pr"; "&pa" is "purchase".
void GoogleProtocolAnalytics::trackEcommerceTransactions(const std::string& id,
                                                         const std::string& name,
                                                         const std::string& category, float price) {
    // The setters return a reference to the temporary Product, so the result must be copied into a
    // value. A reference here would dangle after this statement.
    const Product product = Product().setId(id).setName(name).setCategory(category).setPrice(price);
    sendHit(HitBuilders::ScreenViewBuilder()
                .addProduct(product)
                .setProductAction(ProductAction(ProductAction::ActionPurchase))
                .build());
}

// Each test builds its own hit and depends on none of the others, so any of them can also be
// called alone.
void GoogleProtocolAnalytics::doTests() {
    testTrackScreenView();
    testTrackEvent();
    testTrackTiming();
    testTrackException();
    testTrackSocial();
    testCustomDimensionAndMetric();
    testEcommerceImpression();
    testEcommerceAction();
}

void GoogleProtocolAnalytics::testTrackScreenView() {
    callFunction<void>(this, "_testTrackScreenView", HitBuilders::ScreenViewBuilder().build());
}

void GoogleProtocolAnalytics::testTrackEvent() {
    callFunction<void>(
        this, "_testTrackEvent",
        HitBuilders::EventBuilder("category", "action").setLabel("label").setValue(1).build());
}

void GoogleProtocolAnalytics::testTrackTiming() {
    callFunction<void>(
        this, "_testTrackTiming",
        HitBuilders::TimingBuilder("category", "variable", 1).setLabel("label").build());
}

void GoogleProtocolAnalytics::testTrackException() {
    callFunction<void>(
        this, "_testTrackException",
        HitBuilders::ExceptionBuilder().setDescription("description").setFatal(true).build());
}

void GoogleProtocolAnalytics::testTrackSocial() {
    callFunction<void>(this, "_testTrackSocial",
                       HitBuilders::SocialBuilder()
                           .setNetwork("network")
                           .setAction("action")
                           .setTarget("target")
                           .build());
}

// The index becomes part of the key: metric 5 is "&cm5" = "5.5" and dimension 1 is "&cd1" =
// "dimension_1". The number keeps dimensions apart from the bare "&cd" of the screen name.
void GoogleProtocolAnalytics::testCustomDimensionAndMetric() {
    callFunction<void>(this, "_testCustomDimensionAndMetric",
                       HitBuilders::ScreenViewBuilder()
                           .setCustomMetric(1, 1)
                           .setCustomMetric(2, 2)
                           .setCustomMetric(5, 5.5f)
                           .setCustomDimension(1, "dimension_1")
                           .setCustomDimension(2, "dimension_2")
                           .build());
}

namespace {

// The index only marks the texts, as in "id0" and "name0". The position in the hit's keys comes
// from the builder and starts at 1, so sampleProduct(0, 1.5f) added first gives "&pr1id" = "id0".
Product sampleProduct(int index, float price) {
    const std::string n = std::to_string(index);
    return Product()
        .setCategory("category" + n)
        .setId("id" + n)
        .setName("name" + n)
        .setPrice(price);
}

} // namespace

// Two lists of two products check both levels of numbering. Lists are numbered in name order and
// products restart at 1 in each list, so sampleProduct(2, 3) gives "&il2pi1id" = "id2" and
// "&il2pi1pr" = "3", with "&il2nm" = "impressionList1".
void GoogleProtocolAnalytics::testEcommerceImpression() {
    callFunction<void>(this, "_testEcommerceImpression",
                       HitBuilders::ScreenViewBuilder()
                           .addImpression(sampleProduct(0, 1.5f), "impressionList0")
                           .addImpression(sampleProduct(1, 2.5f), "impressionList0")
                           .addImpression(sampleProduct(2, 3), "impressionList1")
                           .addImpression(sampleProduct(3, 4), "impressionList1")
                           .build());
}

// Covers all the fields of a product action next to two products. The revenue is sent as given,
// "&tr" = "2", and is not summed from the product prices of 1.5 and 2.
void GoogleProtocolAnalytics::testEcommerceAction() {
    callFunction<void>(this, "_testEcommerceAction",
                       HitBuilders::ScreenViewBuilder()
                           .addProduct(sampleProduct(0, 1.5f))
                           .addProduct(sampleProduct(1, 2))
                           .setProductAction(ProductAction(ProductAction::ActionPurchase)
                                                 .setProductActionList("actionList")
                                                 .setProductListSource("listSource")
                                                 .setTransactionId("transactionId")
                                                 .setTransactionRevenue(2))
                           .build());
}

} // namespace velbrook::plugin::analytics
