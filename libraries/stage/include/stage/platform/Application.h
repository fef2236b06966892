#pragma once

#include <functional>
#include <string>

namespace stage {

class View;

// What the app implements; the engine calls it at these moments. Making a
// delegate registers it as the application's.
class ApplicationDelegate {
public:
    ApplicationDelegate();
    virtual ~ApplicationDelegate();
    ApplicationDelegate(const ApplicationDelegate&) = delete;
    ApplicationDelegate& operator=(const ApplicationDelegate&) = delete;

    // Before any view exists: set View::setSurfaceAttributes here.
    virtual void initSurfaceAttributes() {}
    // Once at launch; false ends the program.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

// The running program: its delegate, its frame loop, and a few platform
// queries. Main thread only.
class Application {
public:
    static Application& getInstance();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    ApplicationDelegate* getDelegate() const { return delegate_; }

    // Launches the delegate, then runs frames on the wall clock at the
    // director's frame interval until the director has ended. Returns the
    // program's exit code.
    int run();
    // Hosts report the app going to the background and coming back.
    void didEnterBackground();
    void willEnterForeground();

    // How the app makes its view: the program installs its host's factory
    // (the desktop window, or headless); by default a headless 960 x 640 view.
    using ViewFactory = std::function<View*(const std::string& title)>;
    void setViewFactory(ViewFactory factory);
    View* createView(const std::string& title);

    // Opens a web page. Only http and https addresses are accepted; the
    // desktop stand-in logs the address instead of starting a browser.
    bool openURL(const std::string& url);
    // Two lower-case letters ("vi", "en") from the environment's locale,
    // "en" when it names none.
    std::string getCurrentLanguageCode() const;
    // The program's version text.
    std::string getVersion() const { return version_; }
    void setVersion(const std::string& version) { version_ = version; }

private:
    friend class ApplicationDelegate;
    Application();

    ApplicationDelegate* delegate_ = nullptr;
    ViewFactory viewFactory_;
    std::string version_;
};

} // namespace stage
