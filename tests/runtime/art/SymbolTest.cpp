// Symbols made into display objects: their parts with names, transforms and looks, nested
// instances, and the binding of symbols to classes (parts present in the constructor, art-only
// variants, subclasses, classes made by name).
#include "ArtTestSupport.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/Shape.h"
#include "runtime/text/TextFormat.h"

using namespace arttest;
using rt::ClassRegistry;
using rt::make;
using rt::MovieClip;
using rt::Ref;

RT_REGISTER_CLASS(Card, "examples.Card", "rt.display.MovieClip")

namespace {

// A card whose art is its own symbol, handed to the card's constructor.
class FancyCard : public Card {
    RT_OBJECT("examples::FancyCard")
public:
    FancyCard() : Card(rt::Symbol::of<FancyCard>()) {}
};

// A card that forgets to hand its art down: made by name, it still shows its own symbol.
class ForgetfulCard : public Card {
    RT_OBJECT("examples::ForgetfulCard")
};

// A class that takes its parts after construction, in postConstruct.
class LateParts : public MovieClip {
    RT_OBJECT("examples::LateParts")
public:
    void postConstruct() override { partsInPostConstruct = numChildren(); }
    int partsInPostConstruct = -1;
};

}  // namespace

RT_REGISTER_CLASS(FancyCard, "examples.FancyCard", "examples.Card")
RT_REGISTER_CLASS(ForgetfulCard, "examples.ForgetfulCard", "examples.Card")
RT_REGISTER_CLASS(LateParts, "examples.LateParts", "rt.display.MovieClip")

namespace {

struct Symbols : ::testing::Test {
    static void SetUpTestSuite() {
        loadExamples();
        ASSERT_TRUE(rt::ArtLibrary::loadText(
            u"<library>"
            "<symbol class=\"examples.FancyCard\"><rect name=\"back\" width=\"10\" height=\"10\" fill=\"#00ff00\"/>"
            "<text name=\"title_txt\">fancy</text></symbol>"
            "<symbol class=\"examples.ForgetfulCard\"><text name=\"title_txt\">own</text></symbol>"
            "<symbol class=\"examples.LateParts\"><rect name=\"a\" width=\"1\" height=\"1\"/><rect name=\"b\" width=\"1\" height=\"1\"/></symbol>"
            "<symbol name=\"CardHolder\"><use symbol=\"examples.Card\" name=\"card\" x=\"5\" y=\"6\" scale=\"0.5\" rotation=\"90\"/></symbol>"
            "<symbol name=\"Loop\"><use symbol=\"Loop\" name=\"again\"/></symbol>"
            "</library>"_qs,
            examplesDir(), u"binding.xml"_qs))
            << rt::ArtLibrary::errors().join(u'\n').toStdString();
    }
};

template <class T>
T* child(const rt::DisplayObjectContainer* c, const char* name) {
    return dynamic_cast<T*>(c->getChildByName(QString::fromUtf8(name)));
}

}  // namespace

TEST_F(Symbols, AClassBoundToASymbolFindsItsPartsInItsConstructor) {
    for (bool byName : {false, true}) {
        Ref<Card> card = byName ? ClassRegistry::create(u"examples.Card"_qs).cast<Card>() : make<Card>();
        ASSERT_TRUE(card) << byName;
        EXPECT_TRUE(card->constructed);
        EXPECT_EQ(card->partsInConstructor, 6) << "every part exists before the constructor body";
        ASSERT_TRUE(card->title);
        EXPECT_EQ(card->title->name(), u"title_txt"_qs);
        EXPECT_EQ(card->title->text(), u"\uFEE1\uFEFC\uFEB3"_qs);
        ASSERT_TRUE(card->badge);
        EXPECT_EQ(card->badge->x(), 16);
        EXPECT_EQ(card->numChildren(), 6) << "made by name, the art is not built a second time";
        EXPECT_EQ(rt::ArtLibrary::classNameOf(card.get()), u"examples::Card"_qs);
    }
}

TEST_F(Symbols, PartsTakeTheirNamesTransformsAndLooksFromTheArt) {
    auto card = make<Card>();
    EXPECT_EQ(card->getChildAt(0)->name(), u"back"_qs) << "parts stack in the order written";
    EXPECT_TRUE(child<rt::Shape>(card.get(), "back"));
    EXPECT_DOUBLE_EQ(card->getChildByName(u"back"_qs)->width(), 302) << "the stroke counts in the width";

    rt::TextField* title = card->title.get();
    EXPECT_DOUBLE_EQ(title->x(), 60);
    EXPECT_DOUBLE_EQ(title->width(), 224);
    const Ref<rt::TextFormat> f = title->getTextFormat();
    EXPECT_EQ(f->font.toString(), u"B Yekan Bold Bold"_qs);
    EXPECT_EQ(f->size.toNumber(), 22);
    EXPECT_EQ(f->color.toUint(), 0x333333u);
    EXPECT_EQ(f->align.toString(), u"right"_qs);
    EXPECT_TRUE(title->embedFonts());
    EXPECT_FALSE(title->selectable());

    // A nested symbol keeps its own names inside.
    EXPECT_EQ(child<rt::TextField>(card->badge.get(), "count_txt")->text(), u"3"_qs);

    // Pictures at the size the art asks: a bitmap scaled evenly from its width, an icon stretched.
    auto* flag = child<rt::Bitmap>(card.get(), "flag");
    ASSERT_TRUE(flag);
    EXPECT_DOUBLE_EQ(flag->width(), 32);
    EXPECT_DOUBLE_EQ(flag->height(), 16);
    auto* star = card->getChildByName(u"star"_qs);
    ASSERT_TRUE(star);
    EXPECT_DOUBLE_EQ(star->width(), 32);
    EXPECT_EQ(star->className(), u"rt.art::SvgImage"_qs);

    // A clip of the same name around a text field.
    auto* holder = child<MovieClip>(card.get(), "note_txt");
    ASSERT_TRUE(holder);
    EXPECT_TRUE(child<rt::TextField>(holder, "note_txt"));

    auto held = rt::ArtLibrary::instantiate(u"CardHolder"_qs).cast<MovieClip>();
    auto* inner = child<Card>(held.get(), "card");
    ASSERT_TRUE(inner) << "an instance of a bound symbol is made as its class";
    EXPECT_TRUE(inner->title);
    EXPECT_DOUBLE_EQ(inner->x(), 5);
    EXPECT_DOUBLE_EQ(inner->scaleX(), 0.5);
    EXPECT_DOUBLE_EQ(inner->rotation(), 90);
}

// Every instance of a symbol draws its shapes alike, and what one instance draws over its own
// shape reaches neither the others nor the instances made after it.
TEST_F(Symbols, InstancesShareTheShapesOfTheArtButNotWhatIsDrawnOverThem) {
    auto first = make<Card>();
    auto second = make<Card>();
    auto* back = child<rt::Shape>(first.get(), "back");
    ASSERT_TRUE(back);
    const double width = back->width(), height = back->height();
    EXPECT_DOUBLE_EQ(child<rt::Shape>(second.get(), "back")->width(), width);
    back->graphics()->clear();
    back->graphics()->beginFill(0xFF0000);
    back->graphics()->drawCircle(0, 0, 5);
    back->graphics()->endFill();
    EXPECT_DOUBLE_EQ(back->width(), 10) << "the first instance shows what was drawn";
    auto third = make<Card>();
    for (const Ref<Card>& other : {second, third}) {
        auto* otherBack = child<rt::Shape>(other.get(), "back");
        EXPECT_DOUBLE_EQ(otherBack->width(), width);
        EXPECT_DOUBLE_EQ(otherBack->height(), height);
    }
}

TEST_F(Symbols, AnArtOnlyVariantIsItsBaseClassShowingItsOwnArt) {
    Ref<rt::Object> o = ClassRegistry::create(u"examples.CardDark"_qs);
    auto* card = dynamic_cast<Card*>(o.get());
    ASSERT_TRUE(card) << "made as an instance of its base";
    EXPECT_TRUE(rt::isInstanceOf(card, u"examples.Card"_qs));
    EXPECT_EQ(rt::ArtLibrary::classNameOf(card), u"examples::CardDark"_qs);
    EXPECT_EQ(rt::getQualifiedClassName(rt::Value(card)), u"examples::CardDark"_qs) << "every caller sees the variant";
    EXPECT_TRUE(rt::isInstanceOf(card, u"examples.CardDark"_qs));
    EXPECT_EQ(card->partsInConstructor, 4) << "the base's constructor saw the variant's parts";
    ASSERT_TRUE(card->title);
    EXPECT_EQ(card->title->getTextFormat()->color.toUint(), 0xFFFFFFu);
    EXPECT_FALSE(card->getChildByName(u"star"_qs)) << "the base's own art is not built";

    // Another instance of the same library class, made from the first one's class name.
    Ref<rt::Object> again = ClassRegistry::create(rt::ArtLibrary::classNameOf(card));
    EXPECT_EQ(dynamic_cast<Card*>(again.get())->numChildren(), 4);
}

TEST_F(Symbols, TheMostDerivedClassesArtIsBuiltOnce) {
    auto fancy = make<FancyCard>();
    EXPECT_EQ(fancy->numChildren(), 2);
    EXPECT_EQ(fancy->title->text(), u"fancy"_qs);
    EXPECT_EQ(rt::ArtLibrary::classNameOf(fancy.get()), u"examples::FancyCard"_qs);

    // Made by name, a subclass that passes no art to its base still shows its own.
    auto forgetful = ClassRegistry::create(u"examples.ForgetfulCard"_qs).cast<Card>();
    ASSERT_TRUE(forgetful);
    EXPECT_EQ(forgetful->numChildren(), 1);
    EXPECT_EQ(forgetful->title->text(), u"own"_qs);
    EXPECT_EQ(rt::ArtLibrary::classNameOf(forgetful.get()), u"examples::ForgetfulCard"_qs);

    // A class that takes its parts after construction has them there when made by name.
    auto late = ClassRegistry::create(u"examples.LateParts"_qs).cast<LateParts>();
    ASSERT_TRUE(late);
    EXPECT_EQ(late->partsInPostConstruct, 2);
    EXPECT_EQ(late->numChildren(), 2);
}

TEST_F(Symbols, MissingPartsAndSymbolsFailSoftly) {
    auto card = make<Card>();
    EXPECT_EQ(rt::Symbol::part<rt::TextField>(card.get(), u"nothing"_qs), nullptr);
    EXPECT_EQ(rt::Symbol::part<rt::TextField>(card.get(), u"badge_mc"_qs), nullptr) << "a part of another type";
    EXPECT_FALSE(rt::ArtLibrary::instantiate(u"NoSuchSymbol"_qs));
    EXPECT_FALSE(ClassRegistry::create(u"examples.NoSuchClass"_qs));

    // A symbol that holds itself stops at the second level instead of recursing forever.
    auto loop = rt::ArtLibrary::instantiate(u"Loop"_qs).cast<MovieClip>();
    ASSERT_TRUE(loop);
    auto* inner = child<MovieClip>(loop.get(), "again");
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->numChildren(), 0);
}
