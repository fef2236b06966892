#pragma once

// Analytics hits as the Java side takes them: one flat map of Measurement
// Protocol parameters, each key written with a leading "&". One builder per
// hit type, plus e-commerce products, a product action and impression lists,
// which build() flattens into indexed keys. Plain values; one thread.

#include <list>
#include <map>
#include <string>
#include <vector>

namespace velbrook::plugin::analytics {

using TrackingDict = std::map<std::string, std::string>;

namespace detail {
// Every digit a float holds (the shortest text that reads back as the same
// float), never in exponent form: 1.5 is "1.5", 2 is "2", 1234567.5 is
// "1234567.5".
std::string floatText(float value);
} // namespace detail

class Product {
public:
    Product& setId(const std::string& id) { return set("id", id); }
    Product& setName(const std::string& name) { return set("nm", name); }
    Product& setCategory(const std::string& category) { return set("ca", category); }
    Product& setPrice(float price) { return set("pr", detail::floatText(price)); }

    // Every field under prefix + field.
    TrackingDict build(const std::string& prefix) const;
    // "&pr" + index.
    TrackingDict build(unsigned index) const;
    // "&il" + list index + "pi" + index.
    TrackingDict build(unsigned listIndex, unsigned index) const;

private:
    Product& set(const char* field, std::string value) {
        fields_[field] = std::move(value);
        return *this;
    }
    TrackingDict fields_;
};

class ProductAction {
public:
    static const char* const ActionAdd;
    static const char* const ActionCheckout;
    static const char* const ActionClick;
    static const char* const ActionDetail;
    static const char* const ActionPurchase;

    explicit ProductAction(const std::string& action) { params_["&pa"] = action; }

    ProductAction& setProductActionList(const std::string& list) { return set("&pal", list); }
    ProductAction& setProductListSource(const std::string& source) { return set("&pls", source); }
    ProductAction& setTransactionId(const std::string& id) { return set("&ti", id); }
    ProductAction& setTransactionRevenue(float revenue) {
        return set("&tr", detail::floatText(revenue));
    }

    TrackingDict build() const { return params_; }

private:
    ProductAction& set(const char* key, std::string value) {
        params_[key] = std::move(value);
        return *this;
    }
    TrackingDict params_;
};

class HitBuilders {
public:
    // What every builder has; T is the builder, so setters chain in its type.
    template <typename T>
    class Internal {
    public:
        T& set(const std::string& key, const std::string& value) {
            params_[key] = value;
            return self();
        }
        T& setHitType(const std::string& type) { return set("&t", type); }
        T& setCustomDimension(unsigned index, const std::string& dimension) {
            return set("&cd" + std::to_string(index), dimension);
        }
        T& setCustomMetric(unsigned index, float metric) {
            return set("&cm" + std::to_string(index), detail::floatText(metric));
        }
        T& addProduct(const Product& product) {
            products_.push_back(product);
            return self();
        }
        T& addImpression(const Product& product, const std::string& listName) {
            impressions_[listName].push_back(product);
            return self();
        }
        // Replaces any earlier action.
        T& setProductAction(const ProductAction& action) {
            productActions_.clear();
            productActions_.push_back(action);
            return self();
        }

        // The params, then the products, the product action and the
        // impression lists in name order, each overwriting equal keys.
        TrackingDict build() const;

    protected:
        Internal() = default;

    private:
        T& self() { return static_cast<T&>(*this); }

        TrackingDict params_;
        std::list<ProductAction> productActions_;
        std::vector<Product> products_;
        std::map<std::string, std::vector<Product>> impressions_;
    };

    class ScreenViewBuilder : public Internal<ScreenViewBuilder> {
    public:
        ScreenViewBuilder() { setHitType("screenview"); }
    };

    class EventBuilder : public Internal<EventBuilder> {
    public:
        EventBuilder() { setHitType("event"); }
        EventBuilder(const std::string& category, const std::string& action) : EventBuilder() {
            setCategory(category);
            setAction(action);
        }
        EventBuilder& setCategory(const std::string& category) { return set("&ec", category); }
        EventBuilder& setAction(const std::string& action) { return set("&ea", action); }
        EventBuilder& setLabel(const std::string& label) { return set("&el", label); }
        EventBuilder& setValue(int value) { return set("&ev", std::to_string(value)); }
    };

    class TimingBuilder : public Internal<TimingBuilder> {
    public:
        TimingBuilder() { setHitType("timing"); }
        TimingBuilder(const std::string& category, const std::string& variable, int value)
            : TimingBuilder() {
            setCategory(category);
            setVariable(variable);
            setValue(value);
        }
        TimingBuilder& setCategory(const std::string& category) { return set("&utc", category); }
        TimingBuilder& setVariable(const std::string& variable) { return set("&utv", variable); }
        TimingBuilder& setValue(int value) { return set("&utt", std::to_string(value)); }
        TimingBuilder& setLabel(const std::string& label) { return set("&utl", label); }
    };

    class SocialBuilder : public Internal<SocialBuilder> {
    public:
        SocialBuilder() { setHitType("social"); }
        SocialBuilder& setNetwork(const std::string& network) { return set("&sn", network); }
        SocialBuilder& setAction(const std::string& action) { return set("&sa", action); }
        SocialBuilder& setTarget(const std::string& target) { return set("&st", target); }
    };

    class ExceptionBuilder : public Internal<ExceptionBuilder> {
    public:
        ExceptionBuilder() { setHitType("exception"); }
        ExceptionBuilder& setDescription(const std::string& description) {
            return set("&exd", description);
        }
        ExceptionBuilder& setFatal(bool fatal) { return set("&exf", fatal ? "1" : "0"); }
    };
};

namespace detail {
void writeInto(TrackingDict& result, const TrackingDict& entries);
// Logs the broken rule (a key without its "&") with the assertion's text.
void checkKeys(const TrackingDict& result);
} // namespace detail

template <typename T>
TrackingDict HitBuilders::Internal<T>::build() const {
    TrackingDict result = params_;
    unsigned index = 1;
    for (const Product& product : products_) {
        detail::writeInto(result, product.build(index++));
    }
    for (const ProductAction& action : productActions_) {
        detail::writeInto(result, action.build());
    }
    unsigned listIndex = 1;
    for (const auto& [listName, products] : impressions_) {
        result["&il" + std::to_string(listIndex) + "nm"] = listName;
        unsigned productIndex = 1;
        for (const Product& product : products) {
            detail::writeInto(result, product.build(listIndex, productIndex++));
        }
        ++listIndex;
    }
    detail::checkKeys(result);
    return result;
}

} // namespace velbrook::plugin::analytics
