/*
 * Builds the Spanish text table by laying Spanish texts over a copy of the Czech one, and hands it
 * to the ILanguage base together with the function that makes Spanish current. The table is made
 * on the first call of table() and never changes afterwards. A key without an assignment here
 * keeps its Czech text, so this table, unlike one written out in full, still compiles when a new
 * key is added to LanguageTable; the Czech text then shows up in Spanish.
 */
#include "data/languages/SpanishLanguage.h"

#include "data/languages/CzechLanguage.h"
#include "data/languages/L.h"

using namespace Qt::StringLiterals;

// table() is static, so it can run here before the base is constructed, and the first call builds
// the texts. L::setSpanish is static too, which makes its address a plain function pointer that
// needs no object.
SpanishLanguage::SpanishLanguage()
    : ILanguage(table(), &L::setSpanish)
{
}

// The function-local static is initialised once, even when several threads make the first call
// together, and the reference stays valid until the program's static objects are destroyed.
// Building on demand also means the Czech table is asked for at that moment, not in an unspecified
// order among globals at program start.
const LanguageTable& SpanishLanguage::table()
{
    // The Czech table with the texts that are translated (and the few Czech ones that differ).
    static const LanguageTable texts = [] {
        // Taken by value: the assignments below change only this copy and leave the Czech table as
        // it is. It must come first, because LanguageText has no default constructor and an empty
        // table could not be created to fill in later.
        LanguageTable t = CzechLanguage::table();
        // Each literal becomes a QString through _s and then a LanguageText through its converting
        // constructor, replacing the whole field.
        t.name = u"Español"_s;
        // General and alert titles
        t.YES = u"Sí"_s;
        t.NO = u"No"_s;
        t.SUCCESS = u"Hurra"_s;
        t.ERROR = u"Error"_s;
        t.FAILED = u"Ha fallado"_s;
        t.WAIT = u"Espere"_s;
        t.PROCESSING_PREVIOUS_REQUEST = u"El procesamiento de la solicitud anterior"_s;
        t.SERVER_ERROR = u"Sin conexión a Internet"_s;
        t.THANK_YOU = u"Gracias"_s;
        t.DETAIL = u"Detalle"_s;
        t.SAVE_CHANGES = u"Guardar cambios"_s;
        t.SUCCESSFULLY_SAVED = u"Guardado correctamente"_s;
        t.SETTINGS = u"Ajustes"_s;
        t.LANGUAGE = u"Idioma"_s;
        // Rating
        t.RATING = u"Valoración"_s;
        t.THANK_YOU_FOR_RATING = u"Gracias por tu valoración"_s;
        t.PLEASE_LOGIN_TO_RATE = u"Para la valoración Entra en la cuenta"_s;
        // The %1 has to survive any rewording, as it marks where the rating goes: 4 gives "Enviar
        // valoración 4?".
        t.SEND_RATING_ = u"Enviar valoración %1?"_s;
        t.RATING_NOT_SENT = u"No se pudo enviar la valoración"_s;
        // Offline: what the detail and the map say while the service cannot be reached
        t.TRY_AGAIN = u"Reintentar"_s;
        t.OFFLINE_STORED_RECORD = u"Sin conexión – datos de la lista guardada"_s;
        t.COMPANY_NOT_FOUND = u"No se ha encontrado esta empresa."_s;
        t.MAP_OFFLINE = u"Ahora no se puede cargar el mapa"_s;
        t.MAP_OFFLINE_HINT = u"Se cargará solo en cuanto vuelva la conexión."_s;
        t.OFFLINE = u"Sin conexión"_s;
        // The article belongs to the template, so the argument is the bare time: 14:30 gives
        // "lista de las 14:30".
        t.OFFLINE_LIST_FROM_ = u"Sin conexión – lista de las %1"_s;
        // Login and account
        t.LOGIN = u"Iniciar sesión"_s;
        t.LOGOUT = u"Cerrar sesión"_s;
        t.WRONG_LOGIN_CREDENTIALS = u"Credenciales de acceso incorrectos"_s;
        t.CHANGE_PASSWORD = u"Cambiar contraseña"_s;
        t.WRONG_CURRENT_PASSWORD = u"Contraseña actual incorrecto"_s;
        t.PASSWORD_CHANGE_SUCCESSFUL = u"Cambio de contraseña se ha realizado correctamente"_s;
        t.PASSWORD_CHANGE_NOT_SUCCESSFUL = u"Cambio de contraseña no tiene éxito, error del servidor.!"_s;
        // Following and news
        t.NEWS = u"Noticias"_s;
        t.FOLLOW_SOME_HEADER = u"Siga algunas empresas"_s;
        t.FOLLOW_SOME_TEXT =
            u"Siga sus empresas favoritas y recibir una notificación acerca de las ventas y descuentos."_s;
        t.FOLLOWING = u"Siguiendo"_s;
        // Company editing
        t.ADD_COMPANY = u"Añadir empresa"_s;
        t.MY_COMPANIES = u"Mis empresas"_s;
        t.COMPANY_NAME = u"Nombre de la empresa"_s;
        t.DESCRIPTION = u"Descripción"_s;
        t.ICO = u"Número de valor agregado"_s;
        t.BASIC_INFORMATION = u"Información básica"_s;
        t.CONTACTS = u"Contactos"_s;
        t.ADDRESS_GPS = u"Dirección y GPS"_s;
        t.SOCIAL_MEDIA = u"Redes sociales"_s;
        // Reads the field while it still holds the Czech text from the copy and adds an example
        // address as a separate paragraph. An earlier assignment to this field would become the
        // new beginning of the text.
        t.SOCIAL_MEDIA_DISCLAIMER =
            t.SOCIAL_MEDIA_DISCLAIMER.text + u"\n\nNapříklad https://www.facebook.com/velmoraapp"_s;
        t.OPENING_HOURS = u"Horario de apertura"_s;
        t.CURRENT_OFFER = u"Oferta actual"_s;
        t.PROFILE_PICTURE = u"Foto de perfil"_s;
        // Browsing: the open-now line, ratings, search and list ends
        t.OPEN_NOW = u"Abierto"_s;
        t.CLOSED_NOW = u"Cerrado"_s;
        t.CLOSES_AT_ = u"cierra a las %1"_s;
        t.OPENS_AT_ = u"abre a las %1"_s;
        t.OPENS_TOMORROW_AT_ = u"abre mañana a las %1"_s;
        // The two markers are not interchangeable: Wednesday and 9:00 give "abre el miércoles a
        // las 9:00". The day's article comes from OPENS_ON_DAYS, so it is not repeated here.
        t.OPENS_ON_AT_ = u"abre %1 a las %2"_s;
        // Index 0 is Monday and 6 is Sunday. Too few or too many entries do not compile, but a
        // wrong order does, and would name the wrong day.
        t.OPENS_ON_DAYS = {u"el lunes"_s,   u"el martes"_s, u"el miércoles"_s, u"el jueves"_s,
                           u"el viernes"_s, u"el sábado"_s, u"el domingo"_s};
        t.NO_RATINGS_YET = u"Sin valoraciones"_s;
        t.RATINGS_COUNT_ONE = u"1 valoración"_s;
        // Carries the plural; the singular is a key of its own with the 1 written out. A count of
        // 5 gives "5 valoraciones".
        t.RATINGS_COUNT_ = u"%1 valoraciones"_s;
        t.SEARCH_PLACEHOLDER = u"Buscar…"_s;
        t.NOTHING_FOUND = u"No hemos encontrado nada"_s;
        t.NOTHING_FOUND_HINT = u"Pruebe una palabra más corta o más general."_s;
        t.NOTHING_FOUND_JOBS_ONLY_HINT = u"Pruebe otra palabra o quite el filtro de ofertas de trabajo."_s;
        t.LIST_END = u"Eso es todo por aquí"_s;
        t.TAGLINE = u"empresas a su alrededor"_s;
        // Outcomes of the owner's requests: why one did not go through
        t.NOTIFICATION_NOT_SENT = u"Mensaje de texto no enviado"_s;
        // Adjacent literals join into one before _s applies, so the space at the end of the first
        // piece is what separates "los" from "seguidores".
        t.PREMIUM_NOT_ACTIVE =
            u"El premium de esta empresa no está activo, por eso no se pueden enviar mensajes a los "
            "seguidores. Puede solicitar premium en la edición de la empresa."_s;
        // The 10 and the 24 are fixed words of the text, not markers, so a different limit needs a
        // new text here.
        t.MESSAGE_LIMIT_REACHED = u"Ha enviado 10 mensajes en las últimas 24 horas, el máximo permitido."_s;
        t.NEXT_MESSAGE_AT_ = u"El siguiente podrá enviarse a las %1."_s;
        t.NEXT_MESSAGE_TOMORROW_AT_ = u"El siguiente podrá enviarse mañana a las %1."_s;
        t.NOT_ALLOWED =
            u"Con este inicio de sesión no se puede modificar esta empresa. Cierre la sesión y vuelva a "
            "entrar como su propietario."_s;
        t.SERVICE_UNAVAILABLE = u"El servicio no está disponible en este momento. Inténtelo más tarde."_s;
        t.REQUEST_REFUSED = u"El servicio ha rechazado la solicitud."_s;
        t.REPLY_NOT_UNDERSTOOD =
            u"No se pudo leer la respuesta del servicio, así que no se sabe si la solicitud se ha realizado."_s;
        // Messages to followers
        t.NOTIFY = u"Enviar mensaje de texto"_s;
        t.NOTIFY_FOLLOWERS = u"Notifikovat sledující"_s;
        t.NOTIFICATION = u"Mensaje de texto"_s;
        t.NOTIFICATION_SENT = u"Mensaje de texto enviado"_s;
        t.SEND_NOTIFICATION = u"Enviar mensaje de texto"_s;
        t.SENDING_NOTIFICATION = u"Odesílám notifikaci"_s;
        t.NOTIFICATION_TEXT = u"Texto del mensaje"_s;
        // Premium
        t.ACTIVATE_PREMIUM = u"Activar premium"_s;
        t.PREMIUM_ACTIVE_UNTIL_ = u"Premium activa hasta %1"_s;
        t.HIDDEN_BY_OPERATOR_ = u"Oculto por el operador: %1"_s;
        // Tutorial
        t.TUT_SEARCH_2 = u"Třeba práci"_s;
        // Of the ten tutorial texts only this one and TUT_SEARCH_2 are replaced; the other eight
        // stay as copied.
        t.TUT_COMP_2 = u"Svůj projekt"_s;
        // Account deletion
        t.DELETE_ACCOUNT = u"Eliminar cuenta"_s;
        t.DELETE_ACCOUNT_QUESTION =
            u"Su cuenta y su acceso se eliminarán para siempre. Confirme con su contraseña, o con un "
            "nuevo acceso con Facebook si entra con Facebook."_s;
        t.DELETE_COMPANIES_TOO = u"Eliminar también mis empresas"_s;
        t.COMPANIES_GO_WITH_ACCOUNT = u"Sus empresas se eliminan con la cuenta."_s;
        t.COMPANIES_GO_TO_OPERATOR = u"Sus empresas siguen en el catálogo y pasan al operador."_s;
        t.CONFIRM_WITH_PASSWORD = u"Eliminar con contraseña"_s;
        t.CONFIRM_WITH_FACEBOOK = u"Eliminar con Facebook"_s;
        t.CANCEL = u"Cancelar"_s;
        t.ACCOUNT_DELETED = u"Su cuenta ha sido eliminada. Ha cerrado la sesión."_s;
        t.ACCOUNT_NO_LONGER_EXISTS = u"La cuenta ya no existe. Ha cerrado la sesión."_s;
        t.WRONG_FACEBOOK_ACCOUNT = u"Este acceso con Facebook no es el de la cuenta."_s;
        t.LOG_IN_AGAIN_TO_DELETE = u"Entre de nuevo y elimine la cuenta."_s;
        // What a screen reader says of the controls that show no text of their own
        t.BACK = u"Atrás"_s;
        t.MENU = u"Menú"_s;
        t.CLOSE_MENU = u"Cerrar el menú"_s;
        t.CLEAR_SEARCH = u"Borrar la búsqueda"_s;
        t.SCROLL_TO_TOP = u"Al principio de la lista"_s;
        t.LIST_VIEW = u"Lista de empresas"_s;
        t.MAP_VIEW = u"Mapa de empresas"_s;
        t.CALL = u"Llamar"_s;
        t.WRITE_EMAIL = u"Escribir un correo"_s;
        t.OPEN_WEB = u"Abrir la web"_s;
        t.OPEN_ON_ = u"Abrir en %1"_s;
        t.SHOW_ON_MAP = u"Mostrar en el mapa"_s;
        t.FOLLOW = u"Seguir"_s;
        // Same word as FOLLOWING, but a separate key: rewording one leaves the other unchanged.
        t.FOLLOWED = u"Siguiendo"_s;
        // Only the score is a marker; the scale of 5 is part of the text, here and in RATE_OF_. A
        // score of 4 gives "valorado con 4 de 5".
        t.RATED_OF_ = u"valorado con %1 de 5"_s;
        t.RATE_OF_ = u"Valorar con %1 de 5"_s;
        t.ENLARGE_PICTURE = u"Ampliar la imagen"_s;
        t.HOME = u"Inicio"_s;
        t.FAVORITES = u"Empresas favoritas"_s;
        t.ACCOUNT = u"Cuenta"_s;
        t.REFRESH = u"Actualizar"_s;
        t.FAVORITES_MAP = u"Mapa de empresas favoritas"_s;

        // Search extras: recent searches, open now, search on the map
        t.RECENT_SEARCHES = u"Búsquedas recientes"_s;
        t.REMOVE_RECENT_SEARCH = u"Quitar de las recientes"_s;
        t.CLEAR_RECENT_SEARCHES = u"Borrar búsquedas recientes"_s;
        t.RECENT_SEARCHES_CLEARED = u"Búsquedas recientes borradas"_s;
        t.OPEN_NOW_ONLY = u"Solo abiertos ahora"_s;
        t.NOTHING_FOUND_OPEN_NOW_HINT = u"Nada de lo que busca está abierto ahora."_s;
        t.NOTHING_OPEN_NOW = u"Nada abierto ahora"_s;
        t.SHOW_CLOSED_TOO = u"Mostrar también cerrados"_s;
        t.SEARCH_THIS_AREA = u"Buscar en esta zona"_s;
        // The finished table initialises the const static, so this is the last point at which a
        // text can still be set.
        return t;
    }();
    return texts;
}
