#pragma once
// The header pickers of a letter being written: sender, signature, secretariat format, case
// folder, letter template and confidentiality. Each fetches its list from the server, shows it in
// the small pop-up (the case folder and the template with a search field), writes the chosen
// entry's id and name into the letter's header and calls back. One picker is open at a time, so
// all of its state is static: opening another replaces every setting of the one before.
//
//   NewMailManager::selectSender(letter, [form] { form->showSenderName(); });
#include <QString>
#include <functional>
#include <vector>

#include "runtime/core/Value.h"

class GetAllSecretariatToSecretariatFormatReq;
class GetConfidentialTypeListReq;
class GetEmployeePositionSignatureReq;
class GetLetterFolderReq;
class GetLetterSenderContactReq;
class GetLetterTemplateReq;
class LetterDetailModel;
class PopMenuEvent;
class WebServiceCaller;

class NewMailManager {
public:
    using Callback = std::function<void()>;

    static void selectSender(const rt::Ref<LetterDetailModel>& letter, Callback onDone);
    static void selectEmza(const rt::Ref<LetterDetailModel>& letter, Callback onDone);
    static void selectDabirkhane(const rt::Ref<LetterDetailModel>& letter, Callback onDone);
    static void selectParvande(const rt::Ref<LetterDetailModel>& letter, Callback onDone);
    /// The template list has no back button: a drawing letter needs a template to go on.
    static void selectDoodleThemplete(const rt::Ref<LetterDetailModel>& letter, Callback onDone);
    static void selectMahramanegi(const rt::Ref<LetterDetailModel>& letter, Callback onDone);

    /// Requests the open picker's list for the text, behind a wait box.
    static void startSearch(const QString& text = QString());
    static void listLoaded();
    static void someEmzaSelects(PopMenuEvent& event);

    static void callSenders(const QString& text);
    static void callEmza(const QString& text);
    static void callDabirkhane(const QString& text);
    static void callParvande(const QString& text);
    static void callThemps(const QString& text);
    static void callMahramanegi(const QString& text);

    static std::vector<rt::Value> getSenderList();
    static std::vector<rt::Value> getEmzaList();
    static std::vector<rt::Value> getDabirkhaneList();
    static std::vector<rt::Value> getParvandeList();
    static std::vector<rt::Value> getThempList();
    /// Always the two fixed buttons, normal and confidential; the chosen id is then looked up in
    /// the server's list.
    static std::vector<rt::Value> getMahramaneList();

    static void addThisSender(const rt::Value& id);
    static void addThisEmza(const rt::Value& id);
    static void addThisDabirkhane(const rt::Value& id);
    static void addThisParvande(const rt::Value& id);
    static void addThisThemp(const rt::Value& id);
    static void addThisMahramane(const rt::Value& id);

    static void onSearchCanseled(PopMenuEvent& event);
    static void noInternetConnection();

    static GetEmployeePositionSignatureReq& loader_emza();
    static GetAllSecretariatToSecretariatFormatReq& loader_dabirkhane();
    static GetLetterFolderReq& loader_parvande();
    static GetLetterSenderContactReq& loader_sender();
    static GetLetterTemplateReq& loader_themp();
    static GetConfidentialTypeListReq& loader_mahramanegi();

    static rt::Ref<LetterDetailModel> letter;
    static Callback onDone;
    static std::function<std::vector<rt::Value>()> buttonGenerator;
    static QString select_from_list_hint;
    static std::function<void(const rt::Value&)> addFunction;
    static bool getSearch;
    static std::function<void(const QString&)> currentWebCallerFunction;
    /// The text the list shown was asked for.
    static QString searchedText;
    static bool backButtonEnabled;

    /// Forgets the open picker and stops its requests (the application's reset and tests).
    static void reset();

private:
    struct Picker {
        const char* hint;
        std::function<std::vector<rt::Value>()> buttons;
        std::function<void(const rt::Value&)> add;
        std::function<void(const QString&)> call;
        bool search;
        bool back;
    };
    static void open(const rt::Ref<LetterDetailModel>& letter, Callback onDone, const Picker& picker);
    /// Listens once to the request and loads it through `send`.
    static void request(WebServiceCaller& caller, const std::function<void()>& send);
};
