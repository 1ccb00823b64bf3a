#pragma once
// The advanced search form: one query of subject, letter number, tracking number, sender, first
// receiver, letter type, secretariat and a range of letter dates. Typed rows are read at every
// request; the sender, receiver and secretariat are picked from the server's lists, the letter
// type from a fixed list and the dates with the date picker, all in the small pop-up. A press on
// a picked row that is set empties it; a press on an empty one opens its list. An empty query
// is searched too.
//
// Art: the rows (NewMailFields) "f_subject_mc", "sender_mc", "receiver_mc", "letterNumber_mc",
// "letter_mc", "dateFrom_mc", "DateTo_mc", "letter_type_mc", "dabirkhane_mc"; four "drop_mc"
// arrows, stacked so that a reverse walk meets the sender's, the receiver's, the letter type's
// and the secretariat's in that order; and what every search form has (see SearchForm.h).
#include <functional>

#include "delmora/pages/search/SearchForm.h"
#include "webService/types/AdvancedSearchModel.h"

class AdvancedSearchInbox;
class DateSelector;
class GetAllSecretariatToSecretariatFormatReq;
class GetLetterSenderContactReq;
class GetReferReceiverContactReq;
class NewMailField;
class PopMenuEvent;

class FullSearchInput : public SearchForm {
    RT_OBJECT("delmora.pages.search::FullSearchInput")
public:
    FullSearchInput();
    explicit FullSearchInput(const rt::Symbol* art);
    ~FullSearchInput() override;

    void searchWithCurrentParameters() override;
    void cansel() override;

    /// The query of the form made last.
    static inline rt::Ref<AdvancedSearchModel> searchModel;

    /// Which date the open picker sets: the start (true) or the end.
    bool dateIsDateFrom = true;
    rt::Ref<AdvancedSearchInbox> service_search;
    rt::Ref<GetLetterSenderContactReq> service_sender;
    rt::Ref<GetReferReceiverContactReq> service_receiver;
    rt::Ref<GetAllSecretariatToSecretariatFormatReq> service_secretariate;
    rt::Ref<DateSelector> dateSelector;

    rt::Ref<NewMailField> f_subject;
    rt::Ref<NewMailField> f_sender;
    rt::Ref<NewMailField> f_receiver;
    rt::Ref<NewMailField> f_letterNumber;
    rt::Ref<NewMailField> f_letterId;
    rt::Ref<NewMailField> f_dateTo;
    rt::Ref<NewMailField> f_dateFrom;
    rt::Ref<NewMailField> f_letterType;
    rt::Ref<NewMailField> f_secretary;

    void loadSender(const QString& text);
    void loadReceiver(const QString& text);
    void loadSecretariate(const QString& text);

protected:
    void layOut(const rt::Rectangle& area) override;
    std::vector<NewMailField*> rows() const override;

private:
    void changeSender();
    void changeReceiver();
    void changeSecretary();
    void changeLetterType();
    void changeDateFrom();
    void changeDateTo();
    /// Opens the wait box and starts `load` of the list for `text` after stopping every request
    /// of the form.
    void startListLoad(const QString& text, const std::function<void()>& load);
    void senderLoaded();
    void receiverLoaded();
    void secreteriateLoaded();
    void senderSelected(PopMenuEvent& event);
    void receiverSelected(PopMenuEvent& event);
    void secretariateSelected(PopMenuEvent& event);
    void onLetterTypeSelected(PopMenuEvent& event);
    void openDateSelector();
    void onDateSelects(const rt::Ref<rt::Date>& date);
    void closeDateSelector();
    void manageDateButtons();
    void searchComplete();
    void failed(rt::Event& event);

    /// The text the list being loaded or shown was asked for.
    QString listText_;
};
