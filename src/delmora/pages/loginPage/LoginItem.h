#pragma once
// One row of the login page's position list: the two parts of the position's name ("name -
// title") and the picture of its holder. A tap selects that position and opens the workbench at
// once. The workbench shows one as its header, set up not selectable.
//
// Art: title-text clips "types1_txt" (first part) and "semat1_txt" (second part), direct
// children, and a UserImage at any depth.
#include "Layout/LinkItem.h"

class EmployeePositionModel;
class UserImage;

class LoginItem : public LinkItem {
    RT_OBJECT("delmora.pages.loginPage::LoginItem")
public:
    LoginItem();
    explicit LoginItem(const rt::Symbol* art);

    /// The list's call: the link carries the position as its dynamic data.
    void setUp(const rt::Ref<LinkData>& link) override;
    /// Shows the position; only a selectable row answers taps.
    void setUp2(const rt::Ref<EmployeePositionModel>& position, bool selectable = true);
    /// Selects the row's position by its id and opens the workbench.
    void imSelected() override;

    rt::Ref<TitleText> typeTF;
    rt::Ref<TitleText> sematTF;
    rt::Ref<UserImage> userImage;
    rt::Ref<EmployeePositionModel> mydata;
    bool myMouseEnabled = false;
};
