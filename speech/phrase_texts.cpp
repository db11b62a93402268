/*
 * Holds the Portuguese words of each phrase and builds from them the text a speech service says in
 * place of a span. Table pairs each phrase name with its pieces; PhraseText looks a phrase up by
 * name, gathers the phrases whose sample spans lie inside its own, orders them by start sample and
 * interleaves their texts, built recursively, with the pieces. ScorePhrases turns a score into a
 * list of word phrases, and ScoreText joins their texts with single spaces.
 */
#include "speech/phrase_texts.h"

#include <algorithm>
#include <charconv>

namespace pinorama::speech {
namespace {

// Built on the first call and kept for the rest of the program, so the span returned by
// PhraseWordings stays valid.
const std::vector<PhraseWording>& Table() {
  static const std::vector<PhraseWording> table{
      // The help is heard whole, and the three title phrases inside it are
      // also heard alone, in the order 1, 2, 3, on the title screen. In the
      // file the third lies before the second, so the help is written around
      // them: "... Pinorama. ... F1: ajuda. ... Tecle enter para iniciar. ..."
      {phrase_help.name,
       {"Bem-vindo à ajuda do boliche",
        "O jogo tem dez fases de dez lances. "
        "Em cada lance, escolha a direção com as setas: "
        "esquerda, direita, abaixo para o meio, ou acima. "
        "No lance, F1 repete esta ajuda, e F12 diz os pontos. "
        "Os pontos são falados entre as fases e no fim. "
        "Para salvar seu nome, tecle s, digite o nome e enter; "
        "n não salva. Para jogar de novo, tecle s. "
        "No menu:",
        "Depois de F1, tecle enter. Para sair, tecle f minúsculo e enter.",
        "Boa sorte!"}},
      {phrase_title_1.name, {"Pinorama."}},
      {phrase_title_2.name, {"Tecle enter para iniciar."}},
      {phrase_title_3.name, {"F1: ajuda."}},

      {phrase_invalid_option.name, {"Opção inválida."}},
      {phrase_play_again.name, {"Quer jogar novamente? Tecle s para sim."}},
      {phrase_save_prompt.name, {"Quer salvar seus dados? s ou n."}},
      // "... e tecle enter" does not fit even at the fastest rate; the help says it.
      {phrase_name_prompt.name, {"Digite seu nome."}},
      {phrase_saved.name, {"Seus dados foram salvos."}},

      {phrase_phase_1.name, {"Primeira fase."}},
      {phrase_phase_2.name, {"Segunda fase."}},
      {phrase_phase_3.name, {"Terceira fase."}},
      {phrase_phase_4.name, {"Quarta fase."}},
      {phrase_phase_5.name, {"Quinta fase."}},
      {phrase_phase_6.name, {"Sexta fase."}},
      {phrase_phase_7.name, {"Sétima fase."}},
      {phrase_phase_8.name, {"Oitava fase."}},
      {phrase_phase_9.name, {"Nona fase."}},
      {phrase_phase_10.name, {"Décima fase."}},

      {phrase_throw_1.name, {"Primeiro lance."}},
      {phrase_throw_2.name, {"Segundo lance."}},
      {phrase_throw_3.name, {"Terceiro lance."}},
      {phrase_throw_4.name, {"Quarto lance."}},
      {phrase_throw_5.name, {"Quinto lance."}},
      {phrase_throw_6.name, {"Sexto lance."}},
      {phrase_throw_7.name, {"Sétimo lance."}},
      {phrase_throw_8.name, {"Oitavo lance."}},
      {phrase_throw_9.name, {"Nono lance."}},
      {phrase_throw_10.name, {"Décimo lance."}},

      {phrase_throw_left.name, {"Jogou pela esquerda."}},
      {phrase_throw_middle.name, {"Jogou pelo meio."}},
      {phrase_throw_right.name, {"Jogou pela direita."}},

      {phrase_pins_1.name, {"Um ponto."}},
      {phrase_pins_2.name, {"Dois pontos."}},
      {phrase_pins_3.name, {"Três pontos."}},
      {phrase_pins_4.name, {"Quatro pontos."}},
      {phrase_pins_5.name, {"Cinco pontos."}},
      {phrase_pins_6.name, {"Seis pontos."}},
      {phrase_pins_7.name, {"Sete pontos."}},
      {phrase_pins_8.name, {"Oito pontos."}},
      {phrase_pins_9.name, {"Nove pontos."}},
      {phrase_pins_10.name, {"Dez pontos."}},

      {phrase_digit_0.name, {"zero"}},
      {phrase_digit_1.name, {"um"}},
      {phrase_digit_2.name, {"dois"}},
      {phrase_digit_3.name, {"três"}},
      {phrase_digit_4.name, {"quatro"}},
      {phrase_digit_5.name, {"cinco"}},
      {phrase_digit_6.name, {"seis"}},
      {phrase_digit_7.name, {"sete"}},
      {phrase_digit_8.name, {"oito"}},
      {phrase_digit_9.name, {"nove"}},

      {phrase_teen_10.name, {"dez"}},
      {phrase_teen_11.name, {"onze"}},
      {phrase_teen_12.name, {"doze"}},
      {phrase_teen_13.name, {"treze"}},
      {phrase_teen_14.name, {"catorze"}},
      {phrase_teen_15.name, {"quinze"}},
      {phrase_teen_16.name, {"dezesseis"}},
      {phrase_teen_17.name, {"dezessete"}},
      {phrase_teen_18.name, {"dezoito"}},
      {phrase_teen_19.name, {"dezenove"}},

      {phrase_tens_20.name, {"vinte"}},
      {phrase_tens_30.name, {"trinta"}},
      {phrase_tens_40.name, {"quarenta"}},
      {phrase_tens_50.name, {"cinquenta"}},
      {phrase_tens_60.name, {"sessenta"}},
      {phrase_tens_70.name, {"setenta"}},
      {phrase_tens_80.name, {"oitenta"}},
      {phrase_tens_90.name, {"noventa"}},

      // "cem" is one hundred alone; 101 to 199 begin with "cento".
      {phrase_hundred.name, {"cem"}},
      {phrase_hundreds_1.name, {"cento"}},
      {phrase_hundreds_2.name, {"duzentos"}},
      {phrase_hundreds_3.name, {"trezentos"}},
      {phrase_hundreds_4.name, {"quatrocentos"}},
      {phrase_hundreds_5.name, {"quinhentos"}},
      {phrase_hundreds_6.name, {"seiscentos"}},
      {phrase_hundreds_7.name, {"setecentos"}},
      {phrase_hundreds_8.name, {"oitocentos"}},
      {phrase_hundreds_9.name, {"novecentos"}},
      {phrase_thousand.name, {"mil"}},

      {phrase_not_saved_protected.name, {"Seus dados não foram salvos: a pasta está protegida."}},
      {phrase_not_saved_disk_full.name, {"Seus dados não foram salvos: o disco está cheio."}},
      {phrase_not_saved_not_a_file.name,
       {"Seus dados não foram salvos: o arquivo de resultados não existe ou não é um arquivo comum."}},
      {phrase_not_saved_error.name, {"Seus dados não foram salvos: houve um erro."}},
      {phrase_failure.name, {"Houve um erro. O jogo vai terminar."}},

      {phrase_and.name, {"e"}},
      {phrase_points.name, {"pontos"}},
  };
  return table;
}

// std::from_chars leaves value untouched when no digits are read, so text that does not begin with
// a decimal number gives -1; anything after the digits is ignored.
int64_t SampleNumber(std::string_view text) {
  int64_t value = -1;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// Linear search returning the first wording whose name matches, or nullptr.
const PhraseWording* FindWording(std::string_view name) {
  const auto& table = Table();
  const auto found = std::find_if(table.begin(), table.end(),
                                  [&](const PhraseWording& w) { return w.phrase == name; });
  return found == table.end() ? nullptr : &*found;
}

// Joins with one space and skips empty words, so a phrase without wording adds neither text nor a
// stray space.
void Append(std::string& text, std::string_view words) {
  if (words.empty()) return;
  if (!text.empty()) text += ' ';
  text += words;
}

}  // namespace

std::span<const PhraseWording> PhraseWordings() { return Table(); }

std::string PhraseText(const Phrase& phrase) {
  const PhraseWording* wording = FindWording(phrase.name);
  // Without a wording nothing is said, and inner phrases are not gathered either.
  if (wording == nullptr) return {};
  const int64_t start = SampleNumber(phrase.start);
  const int64_t end = SampleNumber(phrase.end);

  // The phrases lying inside this one, in file order; a piece goes before
  // each of them and one after the last.
  std::vector<const Phrase*> inner;
  for (const Phrase& other : kAllPhrases) {
    if (other.name == phrase.name) continue;
    // Both ends are inclusive and both must lie inside, so a span merely sharing a boundary, as
    // phrase_name_prompt starts where phrase_save_prompt ends, is not inner. For phrase_help
    // (300..800000) the three title spans qualify.
    if (start <= SampleNumber(other.start) && SampleNumber(other.end) <= end) {
      inner.push_back(&other);
    }
  }
  // kAllPhrases is not in file order, so this sort gives help's inner list as title_1 (50000),
  // title_3 (570000), title_2 (710000).
  std::sort(inner.begin(), inner.end(), [](const Phrase* a, const Phrase* b) {
    return SampleNumber(a->start) < SampleNumber(b->start);
  });

  std::string text;
  // Each piece is followed by the inner phrase of the same index: help's four pieces give piece 0,
  // "Pinorama.", piece 1, "F1: ajuda.", piece 2, "Tecle enter para iniciar.", piece 3. Inner
  // phrases beyond the piece count are never said.
  for (size_t k = 0; k < wording->pieces.size(); ++k) {
    Append(text, wording->pieces[k]);
    if (k < inner.size()) Append(text, PhraseText(*inner[k]));
  }
  return text;
}

std::vector<Phrase> ScorePhrases(int32_t score) {
  // A game cannot leave this range; the words are only made for it.
  const int32_t spoken = std::clamp<int32_t>(score, 0, 1000);
  // These two come first because the digit split cannot say them: 1000 has hundreds digit 10, past
  // the tables, and 100 would come out as "cento" instead of "cem".
  if (spoken == 1000) return {phrase_thousand, phrase_points};
  if (spoken == 100) return {phrase_hundred, phrase_points};

  // Example: 345 splits into h 3, t 4, u 5 and is said as hundreds_3, and, tens_40, and, digit_5,
  // points.
  const auto h = static_cast<size_t>(spoken / 100);
  const auto t = static_cast<size_t>(spoken / 10 % 10);
  const auto u = static_cast<size_t>(spoken % 10);

  std::vector<Phrase> said;
  if (h != 0) said.push_back(kHundredsPhrases[h]);
  if (t != 0) {
    if (h != 0) said.push_back(phrase_and);
    // Tens digit 1 means 10..19, one word from kTeenPhrases indexed by the units digit, which ends
    // the score: 115 becomes cento, e, quinze, pontos.
    if (t == 1) {
      said.push_back(kTeenPhrases[u]);
      said.push_back(phrase_points);
      return said;
    }
    said.push_back(kTensPhrases[t]);
  }
  // An "e" goes before the units only when a word was said before them; 7 is just sete pontos.
  if (u != 0 && (h != 0 || t != 0)) said.push_back(phrase_and);
  // A units word of zero is said only for a score of 0, giving zero pontos; 200 ends with duzentos
  // pontos.
  if (u != 0 || spoken == 0) said.push_back(kDigitPhrases[u]);
  said.push_back(phrase_points);
  return said;
}

std::string ScoreText(int32_t score) {
  std::string text;
  // For example 100 gives "cem pontos".
  for (const Phrase& phrase : ScorePhrases(score)) Append(text, PhraseText(phrase));
  return text;
}

}  // namespace pinorama::speech
