#include "ui/ui.hpp"

#include <array>

namespace sl {

namespace {

using Six = std::array<std::string, 6>;

const Six kReplay = {
    "Level completed. Do you want to play again? Does not change the score.",
    "Nivel completado. ¿Desea volver a jugarlo? No modificara el score.",
    "Nível completado. Você quer jogar de novo? Não altera as pontuações.",
    "Level beendet. Wollen Sie wieder zu spielen? Ändert sich nicht, die Noten.",
    "Уровень завершен. Вы хотите, чтобы играть снова? Не изменить счет.",
    "级别完成。你想再次发挥？不改变比分。",
};

const Six kReset = {
    "Are you sure you want to restart? All saved data will be lost.",
    "Seguro que desea recomenzar? Se perderan todos los datos guardados.",
    "Tem certeza de que deseja reiniciar? Todos os dados salvos serão perdidos.",
    "Sind Sie sicher, dass Sie neu starten? Alle gespeicherten Daten gehen verloren.",
    "Вы уверены, что хотите перезапустить? Все сохраненные данные будут потеряны.",
    "您确定要重新启动？所有保存的数据都将丢失。",
};

const Six kReviewLike = {
    "Did you like this game?", "Te ha gustado este juego?",  "Você gostou deste jogo?",
    "Hat Dir das Spiel?",      "Вам понравился в эту игру?", "你喜欢这个游戏？",
};

const Six kReviewRate = {
    "Help us doing a review of this game on Google Play. Can you rate this game?",
    "Ayudanos puntuando este juego en Google Play. ¿Quieres puntuar el juego?",
    "Ajude-nos a fazer um comentário sobre este jogo no Google Play. Você pode votar neste jogo?",
    "Helfen Sie uns dabei Beurteilen Sie dieses Spiel auf Google Play. Können Sie dieses Spiel zu bewerten?",
    "Помогите нам делать обзор этой игры на Google Play. Можете ли вы оценить игру?",
    "帮助我们做这个游戏玩谷歌的审查。你可以给这个游戏？",
};

}  // namespace

const std::string& question_text(Question q, int idioma) {
    const Six* t = &kReplay;
    switch (q) {
        case Question::Replay:
            t = &kReplay;
            break;
        case Question::Reset:
            t = &kReset;
            break;
        case Question::ReviewLike:
            t = &kReviewLike;
            break;
        case Question::ReviewRate:
            t = &kReviewRate;
            break;
    }
    return (*t)[idioma >= 0 && idioma < 6 ? static_cast<size_t>(idioma) : 0];
}

}  // namespace sl
