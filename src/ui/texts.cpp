/*
 * Holds the game's wording in six languages and hands out one string for an enum value and a
 * language index. Two tables, one for questions and one for all other texts, are built on the
 * first call that needs them and never change afterwards. Each row goes through `six`, which turns
 * the visible break marks of the Chinese column into U+200B. The enum value picks the row and
 * `lang_of` the column, so the rows must stand in the order of the enums in the header. `shown`
 * takes the marks out again for text that is drawn on one line.
 */
#include "ui/ui.hpp"

#include <array>

namespace sl {

namespace {

using Six = std::array<std::string, 6>;

// In the Chinese column '|' marks where a line may break; it becomes U+200B when the table is
// built (a visible mark is easier to place and review than an invisible one).
constexpr char kBreakMark = '|';
// In UTF-8 this is three bytes, so it is added and searched for as a string, not as a single char.
// The constant `kBreakMark` in the text layout code is this same character in decoded form, not
// the '|' above.
constexpr std::string_view kZwsp = "\u200B";

// Going byte by byte is enough here: in UTF-8 the byte of '|' never occurs inside a longer
// sequence, so no Chinese character can be mistaken for a mark or split by one.
std::string with_breaks(std::string_view s) {
    std::string out;
    for (char c : s) {
        if (c == kBreakMark) {
            out += kZwsp;
        } else {
            out += c;
        }
    }
    return out;
}

// The order of the parameters is the order of the language indexes, 0 to 5. All six have the same
// type, so the compiler will not notice two languages swapped in a row. None may be null, since
// strings are built from them.
Six six(const char* en, const char* es, const char* pt, const char* de, const char* ru, const char* zh) {
    // Only the Chinese text is converted; a '|' in another column would stay in the text and be
    // drawn as it is.
    return {en, es, pt, de, ru, with_breaks(zh)};
}

// One row for each `Question`, in the enum's order: Replay, Reset, ReviewLike, ReviewRate. A new
// question needs a row at the same place and a larger array size here and in the definition of
// `t`.
const std::array<Six, 4>& questions() {
    // Being a static local, the table is built once, on the first call, and lasts until the
    // program ends. That is why `question_text` can return a reference into it.
    static const std::array<Six, 4> t = {
        six("Level completed. Do you want to play again? Does not change the score.",
            "Nivel completado. ¿Quieres volver a jugarlo? No cambiará la puntuación.",
            "Nível concluído. Quer jogar de novo? Isso não altera a pontuação.",
            "Level geschafft. Möchtest du es noch einmal spielen? Deine Punktzahl ändert sich dadurch nicht.",
            "Уровень пройден. Хотите сыграть ещё раз? Счёт от этого не изменится.",
            "关卡|已|完成。|要|再|玩|一次吗？|这|不会|改变|得分。"),
        six("Are you sure you want to restart? All saved data will be lost.",
            "¿Seguro que quieres volver a empezar? Se perderán todos los datos guardados.",
            "Tem certeza de que deseja reiniciar? Todos os dados salvos serão perdidos.",
            "Möchtest du wirklich neu beginnen? Alle gespeicherten Daten gehen verloren.",
            "Вы уверены, что хотите начать заново? Все сохранённые данные будут потеряны.",
            "确定|要|重新|开始吗？|所有|已|保存的|数据|都将|丢失。"),
        six("Did you like this game?", "¿Te ha gustado este juego?", "Você gostou deste jogo?",
            "Hat dir dieses Spiel gefallen?", "Вам понравилась эта игра?", "你|喜欢|这个|游戏吗？"),
        six("Help us doing a review of this game on Google Play. Can you rate this game?",
            "Ayúdanos valorando este juego en Google Play. ¿Quieres puntuar el juego?",
            "Ajude-nos deixando uma avaliação deste jogo no Google Play. Quer avaliar o jogo?",
            "Hilf uns mit einer Bewertung dieses Spiels auf Google Play. Möchtest du das Spiel bewerten?",
            "Помогите нам: оставьте отзыв об этой игре в Google Play. Хотите оценить игру?",
            "请|帮|我们|在 Google Play 上|评价|这个|游戏。|你|愿意|给|这个|游戏|打分吗？"),
    };
    return t;
}

// One row for each `Text`, in the enum's order. `kTextCount` is worked out from the last
// enumerator, `OtherTab`, so a value added before it makes the array larger by itself, while one
// added after it would not be counted.
const std::array<Six, kTextCount>& texts() {
    // The compiler rejects too many rows but not too few: the rows missing at the end would be
    // empty strings. A row left out in the middle moves all later ones up by one; without the
    // "Url" row, `Text::CreditUrl` would give "Photographs". Rows with equal words, such as the
    // two for "Level", must therefore both stay. '#' and '@' are stored as they are; `wrap_text`
    // breaks lines at '#', and nothing here fills in '@'.
    static const std::array<Six, kTextCount> t = {
        six("Exit Game?", "¿Salir del juego?", "Sair do jogo?", "Spiel beenden?", "Выйти из игры?",
            "退出|游戏吗？"),
        six("Level", "Nivel", "Nível", "Level", "Уровень", "关卡"),
        six("Level", "Nivel", "Nível", "Level", "Уровень", "关卡"),
        six("Web", "Sitio web", "Site", "Website", "Сайт", "网站"),
        six("Author", "Autor", "Autor", "Autor", "Автор", "作者"),
        six("Url", "Dirección", "Endereço", "Adresse", "Адрес", "网址"),
        six("Photographs", "Fotografías", "Fotografias", "Fotos", "Фотографии", "照片"),
        six("Font and sounds", "Tipografía y sonidos", "Fonte e sons", "Schriftart und Sounds",
            "Шрифт и звуки", "字体|和|音效"),
        six("Sounds — made for this game", "Sonidos: creados para este juego", "Sons: criados para este jogo",
            "Sounds: eigens für dieses Spiel erstellt", "Звуки: созданы для этой игры",
            "音效：|为|本|游戏|制作"),
        six("Yes", "Sí", "Sim", "Ja", "Да", "是"),
        six("No", "No", "Não", "Nein", "Нет", "否"),
        six("OK", "Aceptar", "OK", "OK", "ОК", "确定"),
        six("Play", "Jugar", "Jogar", "Spielen", "Играть", "开始"),
        six("Levels", "Niveles", "Níveis", "Level", "Уровни", "选关"),
        six("Options", "Opciones", "Opções", "Optionen", "Настройки", "设置"),
        six("Retry", "Reintentar", "Repetir", "Nochmal", "Ещё раз", "重试"),
        six("Menu", "Menú", "Menu", "Menü", "Меню", "菜单"),
        six("Statistics", "Estadísticas", "Estatísticas", "Statistik", "Статистика", "统计"),
        six("Next level", "Siguiente", "Próximo", "Weiter", "Дальше", "下一关"),
        six("More games", "Más juegos", "Mais jogos", "Mehr Spiele", "Ещё игры", "更多游戏"),
        six("Sound", "Sonido", "Som", "Ton", "Звук", "音效"),
        six("Music", "Música", "Música", "Musik", "Музыка", "音乐"),
        six("Vibration", "Vibración", "Vibração", "Vibration", "Вибро", "振动"),
        six("Reset", "Reiniciar", "Reiniciar", "Neustart", "Сброс", "重置"),
        six("Two photos, five differences.#Tap a difference in either photo.#A wrong tap costs a heart.",
            "Dos fotos, cinco diferencias.#Toca una diferencia#en cualquiera de las dos fotos.#Un toque "
            "equivocado cuesta un corazón.",
            "Duas fotos, cinco diferenças.#Toque numa diferença#em qualquer uma das fotos.#Um toque errado "
            "custa um coração.",
            "Zwei Fotos, fünf Unterschiede.#Tippe auf einen Unterschied#in einem der beiden Fotos.#Falsches "
            "Antippen kostet ein Herz.",
            "Две фотографии, пять отличий.#Нажмите на отличие#на любой из фотографий.#Неверное нажатие "
            "отнимает сердце.",
            "两张|照片，|五处|不同。#点击|任意|一张|照片中的|不同之处。#点错|一次|会|失去|一颗心。"),
        six("Turn your#phone#upright", "Gira el#teléfono#en vertical", "Gire o#celular na#vertical",
            "Drehe dein#Handy#hochkant", "Поверните#телефон#вертикально", "请将|手机#转为|竖屏"),
        six("Level complete!", "¡Nivel completado!", "Nível concluído!", "Level geschafft!",
            "Уровень пройден!", "关卡|完成！"),
        six("Points", "Puntos", "Pontos", "Punkte", "Очки", "得分"),
        six("Sample", "Ejemplo", "Exemplo", "Beispiel", "Пример", "示例"),
        six("Get the game", "Descargar", "Baixar", "Herunterladen", "Скачать", "下载"),
        six("Credits", "Créditos", "Créditos", "Bildnachweise", "Авторы", "图片|来源"),
        six("Score", "Puntos", "Pontuação", "Punkte", "Счёт", "得分"),
        six("Levels won", "Niveles#superados", "Níveis#concluídos", "Gewonnene#Level", "Пройдено#уровней",
            "已通过|关卡"),
        six("Levels lost", "Niveles#perdidos", "Níveis#perdidos", "Verlorene#Level", "Проиграно#уровней",
            "失败|关卡"),
        six("Hints used", "Pistas#usadas", "Dicas#usadas", "Genutzte#Tipps", "Использовано#подсказок",
            "提示|次数"),
        six("Differences#found", "Diferencias#halladas", "Diferenças#encontradas", "Gefundene#Unterschiede",
            "Найдено#отличий", "找到的|不同处"),
        six("Wrong taps", "Toques#fallidos", "Toques#errados", "Fehlversuche", "Неверные#нажатия",
            "点错|次数"),
        six("public domain", "dominio público", "domínio público", "gemeinfrei", "общественное достояние",
            "公有|领域"),
        six("@ or later", "@ o posterior", "@ ou posterior", "@ oder neuer", "@ или новее", "@ 或|更新|版本"),
        six("The save file was damaged.#A copy was kept as @.#Play goes on with what could be read.",
            "El archivo de guardado estaba dañado.#Se guardó una copia como @.#El juego sigue con lo que se "
            "pudo leer.",
            "O arquivo salvo estava danificado.#Uma cópia foi guardada como @.#O jogo continua com o que "
            "pôde ser lido.",
            "Der Spielstand war beschädigt.#Eine Kopie liegt unter @.#Das Spiel geht mit dem Lesbaren "
            "weiter.",
            "Файл сохранения был повреждён.#Копия сохранена как @.#Игра продолжается с тем, что удалось "
            "прочитать.",
            "保存的|数据|有错。#已|保存|为|@。"),
        six("The save file is damaged, and no copy of it could be kept.#It is left as it is: progress will "
            "not be "
            "saved this time.",
            "El archivo de guardado está dañado y no se pudo guardar una copia.#Se deja tal cual: esta vez "
            "no se "
            "guardará el progreso.",
            "O arquivo salvo está danificado e não foi possível guardar uma cópia.#Ele fica como está: o "
            "progresso "
            "não será salvo desta vez.",
            "Der Spielstand ist beschädigt, und keine Kopie konnte angelegt werden.#Er bleibt, wie er ist: "
            "Der "
            "Fortschritt wird diesmal nicht gespeichert.",
            "Файл сохранения повреждён, и сделать его копию не удалось.#Он оставлен как есть: в этот раз "
            "прогресс "
            "не сохранится.",
            "保存的|数据|有错。#这次|不会|保存。"),
        six("The save file cannot be read.#It is left as it is: progress will not be saved this time.",
            "No se puede leer el archivo de guardado.#Se deja tal cual: esta vez no se guardará el progreso.",
            "O arquivo salvo não pode ser lido.#Ele fica como está: o progresso não será salvo desta vez.",
            "Der Spielstand kann nicht gelesen werden.#Er bleibt, wie er ist: Der Fortschritt wird diesmal "
            "nicht "
            "gespeichert.",
            "Файл сохранения не удаётся прочитать.#Он оставлен как есть: в этот раз прогресс не сохранится.",
            "打不开|保存的|数据。#这次|不会|保存。"),
        six("The game is already open with this save.#Progress made here will not be saved.",
            "El juego ya está abierto con este archivo de guardado.#El progreso hecho aquí no se guardará.",
            "O jogo já está aberto com este arquivo salvo.#O progresso feito aqui não será salvo.",
            "Das Spiel ist mit diesem Spielstand schon geöffnet.#Fortschritt von hier wird nicht "
            "gespeichert.",
            "Игра уже открыта с этим сохранением.#Прогресс, сделанный здесь, не сохранится.",
            "游戏|已|打开。#这次|不会|保存。"),
        six("There is no folder to save in.#Progress will not be saved.",
            "No hay ninguna carpeta donde guardar.#El progreso no se guardará.",
            "Não há pasta onde salvar.#O progresso não será salvo.",
            "Es gibt keinen Ordner zum Speichern.#Der Fortschritt wird nicht gespeichert.",
            "Нет папки для сохранения.#Прогресс не сохранится.", "这次|不会|保存|数据。"),
        six("Second Look is open in another tab, which keeps your progress. What you play here will not be "
            "saved.",
            "Second Look está abierto en otra pestaña, que guarda tu progreso. Lo que juegues aquí no se "
            "guardará.",
            "O Second Look está aberto em outra aba, que guarda o seu progresso. O que você jogar aqui não "
            "será salvo.",
            "Second Look ist in einem anderen Tab geöffnet, der deinen Fortschritt speichert. Was du hier "
            "spielst, wird nicht gespeichert.",
            "Игра Second Look уже открыта в другой вкладке, и ваш прогресс хранится там. Всё, что вы "
            "сделаете "
            "здесь, не сохранится.",
            "Second Look "
            "已在|另一个|标签页中|打开，|你的|进度|保存在|那里。|你|在这里的|游戏|进度|不会|被|保存。"),
    };
    return t;
}

// Turns any int into a valid column: 5 stays 5, while -1 and 6 both give 0, English.
size_t lang_of(int idioma) {
    // The range is tested before the cast, because a negative number cast to size_t would become a
    // huge index.
    return idioma >= 0 && idioma < 6 ? static_cast<size_t>(idioma) : 0;
}

}  // namespace

// The reference leads into the static table, so a caller may keep it without copying the string.
// The Chinese text still holds its break marks, which `wrap_text` uses and drops.
const std::string& question_text(Question q, int idioma) {
    // The row index is not checked, so `q` must be one of the named enumerators; only the language
    // has a fallback.
    return questions()[static_cast<size_t>(q)][lang_of(idioma)];
}

// Works like `question_text`, on the larger table. `dialog_words` relies on the string staying in
// place, as it keeps bare pointers to its characters.
const std::string& text(Text t, int idioma) {
    // `t` is not checked either; a number cast to `Text` must lie from 0 to `kTextCount` - 1.
    return texts()[static_cast<size_t>(t)][lang_of(idioma)];
}

// Builds a new string on each call. For example, n = 12 gives "Nivel 12" with `idioma` 1 and
// "Level 12" with `idioma` 9, which falls back to English.
std::string level_label(int n, int idioma) {
    // The words for `LevelLabel` hold no break marks in any language, so the result can be drawn
    // on one line without `shown`.
    return text(Text::LevelLabel, idioma) + " " + std::to_string(n);
}

// Copies the stretches between the marks and skips the marks themselves. An empty text gives an
// empty string, and one without marks comes back unchanged. '#' is not touched.
std::string shown(std::string_view s) {
    std::string out;
    for (size_t at = 0; at < s.size();) {
        // For the Chinese `CreditsTitle`, two characters, a mark and two characters, the first hit
        // is at byte 6. Bytes 0 to 5 are copied, the search goes on at byte 9, finds nothing more,
        // and the last 6 bytes are added.
        const size_t hit = s.find(kZwsp, at);
        // Where a mark stands at `at` itself, at the start or right after another mark, the length
        // is 0 and nothing is added.
        out += s.substr(at, hit == std::string_view::npos ? std::string_view::npos : hit - at);
        // The loop must end here after the last stretch: npos is the largest size_t, so adding the
        // mark's size to it would wrap round to a small number and the copying would start over
        // near the beginning.
        if (hit == std::string_view::npos) break;
        // Steps over the whole mark, all of its bytes. If the text ends with a mark, `at` now
        // equals its size and the loop stops.
        at = hit + kZwsp.size();
    }
    return out;
}

}  // namespace sl
