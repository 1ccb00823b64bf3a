#pragma once
// The page through which the user signs in to the office server and chooses the position to work
// with. Two views on one timeline: the login form on frame 1 (user name, password and server
// address, the login button, the reset control) and the position view on the last frame (the
// selected position, the list of the user's positions, enter, switch position and exit). The page
// steps its timeline one frame per frame towards the view it wants.
//
// A stored sign-in opens straight on the position view and signs in again in the background; a
// sign-in restored that way and then refused by the server returns to the form, values kept. An
// empty position list selects nothing: the list says so and only exit is offered.
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/display/MovieClip.h"

namespace rt {
class MouseEvent;
}
class DynamicLinks;
class EmployeePositionModel;
class InputTexts;
class PopButton;
class PopMenuEvent;
class TextPutter;
class UserImage;

class LogInPage : public rt::MovieClip {
    RT_OBJECT("delmora.pages.loginPage::LogInPage")
public:
    LogInPage();
    explicit LogInPage(const rt::Symbol* art);

    rt::Ref<PopButton> loginMC;
    rt::Ref<PopButton> enterMC;
    rt::Ref<PopButton> switchMC;
    rt::Ref<PopButton> backMC;
    rt::Ref<rt::MovieClip> formAreaMC;
    std::vector<rt::Ref<rt::MovieClip>> floatingItems;
    std::vector<rt::Ref<rt::MovieClip>> topItems;
    std::vector<rt::Ref<rt::MovieClip>> botomItems;
    rt::Ref<rt::MovieClip> enter2MC;
    rt::Ref<InputTexts> user_field;
    rt::Ref<InputTexts> pass_field;
    rt::Ref<InputTexts> ip_field;
    /// The busy indicators (PreLoaderDM): shown, they spin; hidden, they rest.
    rt::Ref<rt::MovieClip> preLoader1MC;
    rt::Ref<rt::MovieClip> preLoader2MC;
    std::shared_ptr<TextPutter> userNameField;
    std::shared_ptr<TextPutter> userTypeField;
    /// True: towards the last frame (position view); false: towards frame 1 (login form).
    bool frameDirection = false;
    rt::Ref<rt::MovieClip> resetFormMC;
    rt::Ref<DynamicLinks> sematsDynamicLink;
    /// The picture on the position card.
    rt::Ref<UserImage> userImageMC;
    /// The list's height as drawn in the art.
    double sematsDynamicLinkH0 = NAN;

    /// Checks the three boxes and signs in.
    void logInFunction();
    void sendLoginInfo();
    /// After a sign-in: asks for the positions and turns to the position view.
    void loadEmployeeList();
    void loginFaild();
    void employeeListReady();
    void employeeListNotReady();
    /// Fits the list to the stage's height and fills it with one row per position.
    void updateDynamicList();
    void showSelectedEmployeePosition();
    /// The position chooser: default positions first, then the others, then back.
    void changeMyType();
    void EmployeeSelected(PopMenuEvent& event);
    void enterTheAppIfUserLogedIn();
    void backToLogin();
    void onAppLogedOut();
    /// Hints in the empty boxes.
    void controllHelpers();
    /// Empties user name and password, keeps the address.
    void resetFormsFunction();
    void clearFields(bool clearAddress = true);
    void preLoader1(bool busy);
    void preLoader2(bool busy);
    void amim();
    void controllLogoVisibility();
    void unLoad();

private:
    void bindParts();
    /// Writes the position's name, title and picture on the card; null empties it.
    void showPosition(const EmployeePositionModel* position);
    void dropEmployeeList();
    /// Whether the position list arrived with at least one position.
    bool hasPositions() const;
    /// "name - title" of a position, as the chooser lists it.
    static QString choiceTitle(const EmployeePositionModel& position);

    /// The chooser's rows: a position, and the one in force, marked.
    static constexpr uint32_t rowFrame = 15;
    static constexpr uint32_t chosenRowFrame = 24;
};
